// Device contexts, DIB sections, brushes and the handle bookkeeping.
#include "gdi_state.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace gdi {

namespace {
// Larger DIB sections are refused rather than allocated.
constexpr long kMaxDibSide = 16384;
}  // namespace

// The function-local static is built on first use. The helpers below do not lock by themselves, so
// callers hold state().lock; it is recursive, so a thread that already has it may take it again.
State& state() {
  static State s;
  return s;
}

// Membership in live is tested before kind or deleted is read, so a stale pointer is rejected
// without being dereferenced. Handles carry the derived object's address and come back as Object*,
// so Object must stay the first base. A deleted object that is still selected remains in live,
// hence the separate deleted test.
Object* lookup(const void* handle, ObjectKind kind) {
  auto* object = static_cast<Object*>(const_cast<void*>(handle));
  if (!object || !state().live.count(object) || object->kind != kind || object->deleted) return nullptr;
  return object;
}

Dc* lookupDc(HDC hdc) { return static_cast<Dc*>(lookup(hdc, ObjectKind::Dc)); }

void registerObject(Object* object) { state().live.insert(object); }

void releaseIfUnused(Object* object) {
  if (object && object->deleted && object->selections == 0) {
    state().live.erase(object);
    // The larger buffer is kept. With a spare of 1000 pixels and a dying bitmap of 4000, the two
    // swap and the 1000 go with the bitmap.
    if (object->kind == ObjectKind::Bitmap) {
      std::vector<uint32_t>& pixels = static_cast<Bitmap*>(object)->pixels;
      if (pixels.capacity() >= state().sparePixels.capacity()) state().sparePixels.swap(pixels);
    }
    delete object;
  }
}

namespace {

// Swaps the DC's slot for a new object and returns the previous one.
template <typename T>
HGDIOBJ swapSelection(T*& slot, T* object) {
  T* previous = slot;
  slot = object;
  // Counting the new selection before dropping the old one means that selecting the same object
  // again takes its count from 1 to 2 and back, never through zero.
  ++object->selections;
  if (previous) {
    --previous->selections;
    // This is worked out before the release, which may free previous. A freed object is reported
    // as null so that the caller gets no dead handle.
    bool gone = previous->deleted && previous->selections == 0;
    releaseIfUnused(previous);
    if (gone) return nullptr;
  }
  return previous;
}

template <typename T>
void dropSelection(T*& slot) {
  if (!slot) return;
  --slot->selections;
  releaseIfUnused(slot);
  slot = nullptr;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

HDC CreateCompatibleDC(HDC) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  auto* dc = new (std::nothrow) Dc();
  if (!dc) return nullptr;
  registerObject(dc);
  return reinterpret_cast<HDC>(dc);
}

BOOL DeleteDC(HDC hdc) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  Dc* dc = lookupDc(hdc);
  if (!dc) return FALSE;
  // Destroying a Dc does not lower any selection counts, so the slots are emptied first; otherwise
  // objects already marked deleted would never be freed. The DC itself cannot be selected, so its
  // own release below frees it at once.
  dropSelection(dc->bitmap);
  dropSelection(dc->brush);
  dropSelection(dc->font);
  dc->deleted = true;
  releaseIfUnused(dc);
  return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared before the checks, so a refused or failed call leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32 || h.biCompression != BI_RGB)
    return nullptr;
  long width = h.biWidth;
  long height = h.biHeight < 0 ? -long(h.biHeight) : long(h.biHeight);
  // Bottom-up sections would need their rows flipped on every access; the
  // stand-in offers top-down ones only.
  if (h.biHeight > 0 || width <= 0 || height <= 0 || width > kMaxDibSide || height > kMaxDibSide) return nullptr;

  std::lock_guard<std::recursive_mutex> guard(state().lock);
  auto* bitmap = new (std::nothrow) Bitmap();
  if (!bitmap) return nullptr;
  const size_t count = size_t(width) * size_t(height);
  // A spare that is too small stays where it is. Otherwise the swap leaves the bitmap's empty
  // vector behind, and two live bitmaps never share storage.
  if (state().sparePixels.capacity() >= count) bitmap->pixels.swap(state().sparePixels);
  try {
    bitmap->pixels.resize(count);
    // resize only zeroes elements it adds, so a reused buffer would still show old pixels without
    // this.
    std::memset(bitmap->pixels.data(), 0, count * sizeof(uint32_t));  // a new section reads as black
  } catch (const std::bad_alloc&) {
    // The bitmap is not registered yet, so a plain delete is enough.
    delete bitmap;
    return nullptr;
  }
  bitmap->width = int(width);
  bitmap->height = int(height);
  registerObject(bitmap);
  // The caller writes straight into the vector's storage, so pixels must not be resized while the
  // bitmap lives.
  if (bits) *bits = bitmap->pixels.data();
  return reinterpret_cast<HBITMAP>(bitmap);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  Dc* dc = lookupDc(hdc);
  auto* object = static_cast<Object*>(handle);
  if (!dc || !object || !state().live.count(object) || object->deleted) return nullptr;
  switch (object->kind) {
    case ObjectKind::Bitmap:
      return swapSelection(dc->bitmap, static_cast<Bitmap*>(object));
    case ObjectKind::Brush:
      return swapSelection(dc->brush, static_cast<Brush*>(object));
    case ObjectKind::Font:
      return swapSelection(dc->font, static_cast<Font*>(object));
    case ObjectKind::Dc:
      return nullptr;
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ handle) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  auto* object = static_cast<Object*>(handle);
  if (!object || !state().live.count(object) || object->deleted || object->kind == ObjectKind::Dc) return FALSE;
  // The handle is refused from here on, but a selected object keeps its memory until the last DC
  // lets go of it.
  object->deleted = true;
  releaseIfUnused(object);
  return TRUE;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  auto* brush = new (std::nothrow) Brush();
  if (!brush) return nullptr;
  brush->color = color & 0x00FFFFFFu;
  registerObject(brush);
  return reinterpret_cast<HBRUSH>(brush);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  Dc* dc = lookupDc(hdc);
  auto* brush = static_cast<Brush*>(lookup(handle, ObjectKind::Brush));
  if (!dc || !rect || !brush) return 0;
  Bitmap* bitmap = dc->bitmap;
  if (!bitmap) return 1;
  // Clipping to the bitmap: on one 40 pixels wide, a rectangle from -10 to 50 becomes 0 to 40. An
  // empty result still counts as success, as does a DC without a bitmap.
  long left = std::max<long>(rect->left, 0), top = std::max<long>(rect->top, 0);
  long right = std::min<long>(rect->right, bitmap->width), bottom = std::min<long>(rect->bottom, bitmap->height);
  uint32_t pixel = toPixel(brush->color);
  if (right <= left || bottom <= top) return 1;
  // The first row is filled, every other one copied from it.
  uint32_t* first = bitmap->pixels.data() + top * bitmap->width + left;
  const size_t rowBytes = size_t(right - left) * sizeof(uint32_t);
  std::fill(first, first + (right - left), pixel);
  for (long y = top + 1; y < bottom; ++y)
    std::memcpy(bitmap->pixels.data() + y * bitmap->width + left, first, rowBytes);
  return 1;
}

int SetBkMode(HDC hdc, int mode) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  Dc* dc = lookupDc(hdc);
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int previous = dc->bkMode;
  dc->bkMode = mode;
  return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  Dc* dc = lookupDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->bkColor;
  // With the top byte masked off, no stored colour can equal CLR_INVALID, so the error value stays
  // distinct.
  dc->bkColor = color & 0x00FFFFFFu;
  return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  Dc* dc = lookupDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF previous = dc->textColor;
  dc->textColor = color & 0x00FFFFFFu;
  return previous;
}
