// Private state of the GDI stand-in: the objects behind the handles and the
// registry that tells live handles from stale ones.
#pragma once
#include <wingdi.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace gdi {

enum class ObjectKind { Dc, Bitmap, Brush, Font };

struct Object {
  explicit Object(ObjectKind k) : kind(k) {}
  virtual ~Object() = default;
  ObjectKind kind;
  int selections = 0;    // DCs that have it selected
  bool deleted = false;  // DeleteObject called; freed once no DC selects it
};

struct Bitmap : Object {
  Bitmap() : Object(ObjectKind::Bitmap) {}
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // top-down rows, 0x00RRGGBB
};

struct Brush : Object {
  Brush() : Object(ObjectKind::Brush) {}
  COLORREF color = 0;
};

struct FontFace;  // a FreeType face at one pixel size, owned by the cache

struct Font : Object {
  Font() : Object(ObjectKind::Font) {}
  int height = 0;
  bool monochrome = false;
  std::string faceName;
  FontFace* face = nullptr;  // null when no font file could be found
};

struct Dc : Object {
  Dc() : Object(ObjectKind::Dc) {}
  Bitmap* bitmap = nullptr;
  Brush* brush = nullptr;
  Font* font = nullptr;
  int bkMode = OPAQUE;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
};

struct State {
  std::recursive_mutex lock;
  std::unordered_set<Object*> live;
  // The pixels of the last DIB section freed: text surfaces made and deleted
  // every frame take them again instead of a fresh allocation.
  std::vector<uint32_t> sparePixels;
};

State& state();

// The live object behind a handle, or null for a stale or foreign handle.
Object* lookup(const void* handle, ObjectKind kind);
Dc* lookupDc(HDC hdc);
void registerObject(Object* object);
// Frees the object once it is deleted and no DC selects it any more.
void releaseIfUnused(Object* object);

inline uint32_t toPixel(COLORREF color) {
  return (uint32_t(GetRValue(color)) << 16) | (uint32_t(GetGValue(color)) << 8) | GetBValue(color);
}

// Font back end (gdi_fonts.cpp).
FontFace* findFontFace(const std::string& faceName, int height);
// Draws text in one colour into the bitmap; (x, y) is the cell's top-left.
void drawText(FontFace* face, Bitmap& target, int x, int y, const char* text, int count, uint32_t pixel,
              bool monochrome, int bkMode, uint32_t bkPixel);

}  // namespace gdi
