/*
 * Turns picture bytes, from an archive stream or a loose file, into Direct3D 9 textures, and moves
 * GDI-drawn text into textures. Create chooses by kind between decoding an image through D3DX and
 * making an empty texture, and leaves nothing held when it fails. Text takes two members:
 * CopyFromDC writes the surface into a lockable one, Update then uploads that to its drawable
 * partner, and SetStage binds the partner for drawing. Textures are held until Terminate, which
 * has to run before Create or Initialize is used again on a member that holds one, since both
 * overwrite the pointers without releasing them.
 */
#include "TexMember.h"

#include <d3dx9tex.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Log.h"
#include "RenderAccess.h"

namespace {

// Indexed by Create's usage argument, which falls back to 0 from 3 upwards, so the order of the
// entries is part of the interface.
constexpr DWORD kUsages[3] = {0, D3DUSAGE_DYNAMIC, D3DUSAGE_RENDERTARGET};
// Indexed by Create's format argument for system copies; 3 gives A8R8G8B8, one of the two formats
// CopyFromDC accepts.
constexpr D3DFORMAT kFormats[5] = {D3DFMT_UNKNOWN, D3DFMT_A8, D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8};
constexpr LONG kCopyBlock = 16;  // pixels converted per step of CopyFromDC

// A text surface pixel as the texture takes it: the background colour
// becomes transparent black, everything else opaque.
inline uint32_t FromSurface(uint32_t pixel) { return pixel == TextDC::kBackground ? 0u : pixel | 0xFF000000u; }

// One row, in blocks of a fixed length the compiler turns into vector code.
void ConvertRow(const uint32_t* __restrict from, uint32_t* __restrict to, LONG width) {
  // Whole blocks first, then the remainder: a 640-pixel row is 40 blocks with no tail, a 650-pixel
  // row 40 blocks and 10 single pixels.
  LONG x = 0;
  for (; x + kCopyBlock <= width; x += kCopyBlock)
    for (LONG i = 0; i < kCopyBlock; ++i) to[x + i] = FromSurface(from[x + i]);
  for (; x < width; ++x) to[x] = FromSurface(from[x]);
}

// The whole of a loose file, or false.
bool ReadLooseFile(const char* path, std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  // ftell gives -1 on failure, so the sign test has to come before the cast to unsigned. The size
  // cap is checked before the buffer grows, and the last seek returns to the start for the read.
  long length = ok ? std::ftell(f) : -1;
  ok = ok && length >= 0 && uint64_t(length) <= TexMember::kMaxImageBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    try {
      bytes.resize(size_t(length));
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  // An empty file counts as read here; LoadImage turns the empty buffer away.
  if (ok && length > 0) ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  std::fclose(f);
  return ok;
}

// Why D3DX made no texture of an image, in a few words.
std::string DecodeFailure(HRESULT hr) {
  if (hr == D3DXERR_INVALIDDATA) return "it is not a whole JPG, BMP or TGA picture that D3DX reads";
  if (hr == E_OUTOFMEMORY || hr == D3DERR_OUTOFVIDEOMEMORY) return "out of memory";
  if (hr == D3DERR_INVALIDCALL) return "D3DX refuses its size or format";
  // The longest text is 21 characters and a terminator, e.g. "D3DX error 0x80004005".
  char text[32];
  std::snprintf(text, sizeof text, "D3DX error 0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

// Moves the archive's shared read position and leaves the stream open, so other readers of the
// stream must seek before they read.
bool ReadArchiveEntry(FILE* archive, uint32_t offset, uint32_t size, std::vector<unsigned char>& bytes) {
  if (size > TexMember::kMaxImageBytes || std::fseek(archive, long(offset), SEEK_SET) != 0) return false;
  try {
    bytes.resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return size == 0 || std::fread(bytes.data(), 1, size, archive) == size;
}

}  // namespace

bool TexMember::Initialize() {
  m_texture = nullptr;
  m_cubeTexture = nullptr;
  return true;
}

bool TexMember::LoadImage(IDirect3DDevice9* d3d, const char* name, const char* directory, uint32_t width,
                          uint32_t height, uint16_t kind, DWORD usage, FILE* archive, uint32_t offset, uint32_t size) {
  std::vector<unsigned char> bytes;
  if (archive) {
    if (!ReadArchiveEntry(archive, offset, size, bytes)) return false;
  } else {
    size_t d = directory ? std::strlen(directory) : 0, n = std::strlen(name);
    // The terminator has its own byte in path, so a joined length of exactly kMaxPath still fits.
    // No separator is put between the two parts: directory has to end with one.
    if (d + n > size_t(kMaxPath)) {
      Log(0, "TexMember::path too long [%s%s]", directory ? directory : "", name);
      return false;
    }
    char path[kMaxPath + 1];
    std::memcpy(path, directory ? directory : "", d);
    std::memcpy(path + d, name, n + 1);
    if (!ReadLooseFile(path, bytes)) return false;
  }
  if (bytes.empty()) return false;
  const UINT def = D3DX_DEFAULT;
  const UINT count = UINT(bytes.size());
  HRESULT hr = E_FAIL;
  switch (kind) {
    case kImage:
      hr = D3DXCreateTextureFromFileInMemoryEx(d3d, bytes.data(), count, def, def, def, usage, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED, def, def, 0, nullptr, nullptr, &m_texture);
      break;
    case kImageCube:
      hr = D3DXCreateCubeTextureFromFileInMemoryEx(d3d, bytes.data(), count, def, def, usage, D3DFMT_UNKNOWN,
                                                   D3DPOOL_MANAGED, def, def, 0, nullptr, nullptr, &m_cubeTexture);
      break;
    // Here the caller's width and height count. There is one mip level and no filter, so the
    // picture is not stretched to that size.
    case kImageSized:
      hr = D3DXCreateTextureFromFileInMemoryEx(d3d, bytes.data(), count, width, height, 1, usage, D3DFMT_UNKNOWN,
                                               D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr, nullptr,
                                               &m_texture);
      break;
    // Default-pool textures do not survive a device reset and must be released before one.
    case kImageDefault:
      hr = D3DXCreateTextureFromFileInMemoryEx(d3d, bytes.data(), count, def, def, def, usage, D3DFMT_UNKNOWN,
                                               D3DPOOL_DEFAULT, def, def, 0, nullptr, nullptr, &m_texture);
      break;
    case kImageSystem:
      hr = D3DXCreateTextureFromFileInMemoryEx(d3d, bytes.data(), count, def, def, def, usage, D3DFMT_UNKNOWN,
                                               D3DPOOL_SYSTEMMEM, D3DX_FILTER_NONE, D3DX_FILTER_NONE, 0, nullptr,
                                               nullptr, &m_texture);
      break;
    default:
      return false;
  }
  // Said once per image: each is loaded once, when the game starts.
  if (FAILED(hr))
    std::fprintf(stderr, "textures: %s%s cannot be decoded: %s; the game goes without it\n", directory ? directory : "",
                 name, DecodeFailure(hr).c_str());
  return SUCCEEDED(hr);
}

// The kind is stored even when creation fails, but the name only on success. Without a device, the
// kinds that make a texture fail.
bool TexMember::Create(RenderDevice* device, const char* name, const char* directory, uint32_t width, uint32_t height,
                       uint16_t kind, uint16_t format, uint32_t usage, FILE* archive, uint32_t offset, uint32_t size) {
  m_kind = kind;
  if (!name) return false;
  IDirect3DDevice9* d3d = D3DDeviceOf(device);
  DWORD d3dUsage = usage < 3 ? kUsages[usage] : 0;
  bool ok = true;
  if (kind <= kImageSystem) {
    ok = d3d && LoadImage(d3d, name, directory, width, height, kind, d3dUsage, archive, offset, size);
  } else if (kind == kDrawTarget || kind == kDrawTargetFloat) {
    D3DFORMAT f = kind == kDrawTarget ? D3DFMT_A8R8G8B8 : D3DFMT_A16B16G16R16F;
    ok = d3d && SUCCEEDED(d3d->CreateTexture(width, height, 1, d3dUsage, f, D3DPOOL_DEFAULT, &m_texture, nullptr));
    if (ok && kind == kDrawTarget && (d3dUsage & D3DUSAGE_RENDERTARGET)) {
      // A render target starts transparent black.
      IDirect3DSurface9* top = nullptr;
      // A new render target's contents are undefined until written, so a failed fill fails the
      // whole creation and the texture is released below.
      ok = SUCCEEDED(m_texture->GetSurfaceLevel(0, &top)) && top && SUCCEEDED(d3d->ColorFill(top, nullptr, 0));
      if (top) top->Release();
    }
  } else if (kind == kSystemCopy) {
    D3DFORMAT f = format < 5 ? kFormats[format] : D3DFMT_UNKNOWN;
    ok = d3d && SUCCEEDED(d3d->CreateTexture(width, height, 1, d3dUsage, f, D3DPOOL_SYSTEMMEM, &m_texture, nullptr));
  }
  if (!ok) {
    Terminate();
    return false;
  }
  if (std::strlen(name) >= sizeof m_name) Log(0, "TexMember::name too long [%s], cut to 15 characters", name);
  // strncpy adds no terminator when the name fills the 15 characters, hence the explicit one.
  std::strncpy(m_name, name, sizeof m_name - 1);
  m_name[sizeof m_name - 1] = '\0';
  return true;
}

bool TexMember::Terminate() {
  if (m_texture) m_texture->Release();
  if (m_cubeTexture) m_cubeTexture->Release();
  m_texture = nullptr;
  m_cubeTexture = nullptr;
  return true;
}

// With no texture held, the stage keeps its earlier binding and the result is still true, so a
// caller that must not draw the previous picture has to check first.
bool TexMember::SetStage(RenderDevice* device, EffectSlot*, uint32_t stage) {
  IDirect3DDevice9* d3d = D3DDeviceOf(device);
  if (!d3d) return true;
  if (m_texture)
    d3d->SetTexture(stage, m_texture);
  else if (m_cubeTexture)
    d3d->SetTexture(stage, m_cubeTexture);
  return true;
}

// UpdateTexture copies from system memory to the default pool, so kinds that live elsewhere are
// refused before the device is used. The destination needs a texture of the same type, flat or
// cube.
bool TexMember::Update(RenderDevice* device, TexMember* destination) {
  if (m_kind == kImage || m_kind == kImageCube || m_kind == kDrawTarget || m_kind == kDrawTargetFloat) return false;
  IDirect3DDevice9* d3d = D3DDeviceOf(device);
  if (!d3d || !destination) return false;
  if (m_texture && FAILED(d3d->UpdateTexture(m_texture, destination->m_texture))) return false;
  if (m_cubeTexture && FAILED(d3d->UpdateTexture(m_cubeTexture, destination->m_cubeTexture))) return false;
  return true;
}

// Consumes the surface: its bitmap and DC are deleted whether or not the pixels were copied, and
// the result is true either way. Text must be drawn before this call, and a new surface is needed
// for the next one.
bool TexMember::CopyFromDC(TextDC* surface) {
  LONG width = surface->rect.right, height = surface->rect.bottom;
  D3DSURFACE_DESC desc = {};
  D3DLOCKED_RECT locked = {};
  RECT area = {0, 0, width, height};
  // Only a 32-bit texture at least as large as the surface takes the copy.
  bool fits = m_texture && surface->pixels && width > 0 && height > 0 && SUCCEEDED(m_texture->GetLevelDesc(0, &desc)) &&
              (desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8) && desc.Width >= UINT(width) &&
              desc.Height >= UINT(height);
  // Locking just the surface's area leaves the rest of a larger texture alone and marks that area
  // dirty, which UpdateTexture relies on to know what to upload.
  if (fits && SUCCEEDED(m_texture->LockRect(0, &locked, &area, 0))) {
    // Source rows are packed, while texture rows lie Pitch bytes apart and may be padded. At width
    // 640, row 2 is read from pixel 1280 and written at byte 2 x Pitch.
    for (LONG y = 0; y < height; ++y)
      ConvertRow(surface->pixels + size_t(y) * size_t(width),
                 reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch), width);
    m_texture->UnlockRect(0);
  }
  DeleteObject(surface->bitmap);
  DeleteDC(surface->dc);
  surface->bitmap = nullptr;
  surface->dc = nullptr;
  surface->pixels = nullptr;
  return true;
}
