/*
 * Backs Direct3D 9 textures, cube textures and the surfaces taken from them with OpenGL texture
 * objects. A texture and its surfaces share one TextureStore, so a lock through either meets the
 * same locked, dirty and allocated flags. lock brings a level's bytes into memory through restore,
 * unlock sends card-side levels to OpenGL through flushNow, and glName uploads what is still
 * dirty. Work outside drawing borrows the device's context through DeviceContext, while glName
 * expects it to be current already. The create functions must run Validate first, because
 * TextureStore looks up its format unchecked.
 */
#include "d3d9_textures.h"

#include "device_state.h"

#include <GL/glext.h>

#include <cstring>
#include <new>

namespace d3d9 {

namespace {

// Larger textures are refused rather than allocated.
constexpr UINT kMaxTextureSide = 8192;

struct FormatInfo {
  D3DFORMAT format;
  // Counts the bytes Direct3D callers see, which set pitch and offsets: 8 for A16B16G16R16F,
  // although upload hands OpenGL 16 per pixel after widening.
  UINT bytesPerPixel;
  GLint internalFormat;
  GLenum glFormat;
  GLenum glType;
};

// Half floats are widened to floats on upload (glType GL_FLOAT marks it).
// A8R8G8B8 asks for plain GL_RGBA: drivers then keep 8-bit channels in the
// BGRA order the bytes come in and copy them as they are, where GL_RGBA8
// may make them reorder every texel on each upload and read-back.
constexpr FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE}, {D3DFMT_X8R8G8B8, 4, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE},
    {D3DFMT_R8G8B8, 3, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE},    {D3DFMT_A8, 1, GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE},
    {D3DFMT_A16B16G16R16F, 8, GL_RGBA16, GL_RGBA, GL_FLOAT},
};

// Null means the format is unsupported. Once Validate has accepted a format, the other callers
// dereference the result without a check.
const FormatInfo* Lookup(D3DFORMAT format) {
  for (const FormatInfo& f : kFormats)
    if (f.format == format) return &f;
  return nullptr;
}

// Counts the halvings of the longer side down to 1: 256 x 64 goes 256, 128, 64 and so on to 1,
// which makes 9 levels.
UINT FullChainLength(UINT width, UINT height) {
  UINT levels = 1;
  for (UINT side = width > height ? width : height; side > 1; side >>= 1) ++levels;
  return levels;
}

// Rebuilds the bits of a 32-bit float: the sign moves from bit 15 to 31, the exponent bias changes
// from 15 to 127, and the mantissa shifts up by 13. Nothing is rounded. For 0x3C00 the exponent 15
// becomes 127, which is 1.0.
float HalfToFloat(uint16_t h) {
  uint32_t sign = uint32_t(h & 0x8000) << 16, exponent = (h >> 10) & 0x1F, mantissa = h & 0x3FF, bits;
  if (exponent == 0) {
    if (mantissa == 0) {
      bits = sign;
    } else {  // subnormal: normalise it
      // 113 stands for 2^-14, the scale of half subnormals. Each shift towards the implicit bit
      // 0x400 costs one exponent step: mantissa 0x200 shifts once, the exponent ends at 112 and
      // the value is 2^-15. The loop ends because the mantissa is not zero here.
      exponent = 127 - 15 + 1;
      while (!(mantissa & 0x400)) {
        mantissa <<= 1;
        --exponent;
      }
      bits = sign | (exponent << 23) | ((mantissa & 0x3FF) << 13);
    }
  } else if (exponent == 31) {
    // Infinity has a zero mantissa and NaN a non-zero one; shifting the mantissa along keeps the
    // two apart.
    bits = sign | 0x7F800000u | (mantissa << 13);
  } else {
    bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
  }
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

bool Lockable(D3DPOOL pool, DWORD usage) {
  // Default-pool textures live on the card: only dynamic ones can be locked.
  return pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC);
}

HRESULT Validate(UINT width, UINT height, DWORD usage, D3DFORMAT format, D3DPOOL pool) {
  if (width == 0 || height == 0 || width > kMaxTextureSide || height > kMaxTextureSide) return D3DERR_INVALIDCALL;
  if (!Lookup(format)) return D3DERR_INVALIDCALL;
  if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED && pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH)
    return D3DERR_INVALIDCALL;
  // Managed textures can be neither dynamic nor render targets; the next check leaves render
  // targets to the default pool alone.
  if (pool == D3DPOOL_MANAGED && (usage & (D3DUSAGE_DYNAMIC | D3DUSAGE_RENDERTARGET))) return D3DERR_INVALIDCALL;
  if ((usage & D3DUSAGE_RENDERTARGET) && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

// A surface over one level of a texture, as GetSurfaceLevel hands it out.
class LevelSurface : public Resource<IDirect3DSurface9> {
 public:
  LevelSurface(IDirect3DDevice9* device, IDirect3DBaseTexture9* owner, TextureStore& store, int face, UINT level)
      : Resource(device, D3DRTYPE_SURFACE), m_owner(owner), m_store(store), m_face(face), m_level(level) {
    // m_store lives inside the owner, so this reference keeps it alive even after the application
    // has released the texture.
    m_owner->AddRef();
  }
  // This may be the texture's last reference and destroy m_store with it, so nothing may use the
  // store afterwards.
  ~LevelSurface() override { m_owner->Release(); }
  HRESULT GetContainer(REFIID, void** container) override {
    if (!container) return D3DERR_INVALIDCALL;
    // The caller receives a reference of its own and has to release it.
    m_owner->AddRef();
    *container = m_owner;
    return D3D_OK;
  }
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override { return m_store.describe(m_level, desc, D3DRTYPE_SURFACE); }
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
    return m_store.lock(m_face, m_level, locked, rect, flags);
  }
  HRESULT UnlockRect() override { return m_store.unlock(m_face, m_level); }
  HRESULT GetDC(HDC*) override { return D3DERR_NOTAVAILABLE; }
  HRESULT ReleaseDC(HDC) override { return D3DERR_NOTAVAILABLE; }

  TextureStore& store() { return m_store; }
  int face() const { return m_face; }
  UINT level() const { return m_level; }

 private:
  IDirect3DBaseTexture9* m_owner;
  TextureStore& m_store;
  int m_face;
  UINT m_level;
};

}  // namespace

namespace {

// Makes the device's context current for a while, and the earlier one again after.
class DeviceContext {
 public:
  explicit DeviceContext(DeviceState* device) {
    // m_ready stays false without a device or context, so callers check ready() before any OpenGL
    // call. updateFrom passes null to get exactly this.
    if (!device || !device->context) return;
    m_previous = SDL_GL_GetCurrentContext();
    // Already current: there is nothing to switch and nothing for the destructor to undo.
    if (m_previous == device->context) {
      m_ready = true;
      return;
    }
    m_previousWindow = SDL_GL_GetCurrentWindow();
    m_switched = m_ready = SDL_GL_MakeCurrent(device->sdlWindow, device->context) == 0;
  }
  ~DeviceContext() {
    // If no context was current before, passing nulls leaves none current again.
    if (m_switched) SDL_GL_MakeCurrent(m_previous ? m_previousWindow : nullptr, m_previous);
  }
  bool ready() const { return m_ready; }

 private:
  SDL_GLContext m_previous = nullptr;
  SDL_Window* m_previousWindow = nullptr;
  bool m_switched = false, m_ready = false;
};

// Binds a texture on the active unit and puts the earlier binding back after.
class TextureBinding {
 public:
  // Needs a current context. Declare it after the DeviceContext, so that it is destroyed first and
  // the binding goes back into the context it came from.
  TextureBinding(GLenum target, GLuint name) : m_target(target) {
    glGetIntegerv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D, &m_previous);
    glBindTexture(target, name);
  }
  ~TextureBinding() { glBindTexture(m_target, GLuint(m_previous)); }

 private:
  GLenum m_target;
  GLint m_previous = 0;
};

}  // namespace

TextureStore::TextureStore(DeviceState* device, GLenum target, UINT width, UINT height, UINT levels, DWORD usage,
                           D3DFORMAT format, D3DPOOL pool, int faces)
    : m_faces(size_t(faces)), m_device(device), m_target(target), m_usage(usage), m_format(format), m_pool(pool) {
  // Without swizzle support X8R8G8B8 is stored as GL_RGB8 and loses its X byte, which exactOnCard
  // takes into account.
  m_opaqueRgba = format == D3DFMT_X8R8G8B8 && device && device->textureSwizzle;
  UINT full = FullChainLength(width, height);
  // Zero asks for the full chain, and a longer one than the size allows is cut to it.
  if (levels == 0 || levels > full) levels = full;
  UINT bpp = Lookup(format)->bytesPerPixel;
  for (LevelChain& chain : m_faces) {
    chain.levels.resize(levels);
    for (UINT l = 0; l < levels; ++l) {
      TextureLevel& level = chain.levels[l];
      // A side shifted past its last halving would become 0, so it is held at 1: 8 x 2 runs 8 x 2,
      // 4 x 1, 2 x 1, 1 x 1.
      level.width = width >> l ? width >> l : 1;
      level.height = height >> l ? height >> l : 1;
      // Rows carry no padding: 5 pixels of R8G8B8 make 15 bytes. upload and restore set an
      // alignment of 1 to match.
      level.pitch = INT(level.width * bpp);
      // Memory for the pixels comes with the first lock: until then the
      // level is all zero.
    }
  }
}

TextureStore::GlFormat TextureStore::glFormat() const {
  const FormatInfo& info = *Lookup(m_format);
  if (m_opaqueRgba) return {GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE};
  return {info.internalFormat, info.glFormat, info.glType};
}

GLenum TextureStore::faceTarget(int face) const {
  // Direct3D and OpenGL both order the faces +X, -X, +Y, -Y, +Z, -Z, so the index can simply be
  // added.
  return m_target == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face) : m_target;
}

bool TextureStore::exactOnCard(const TextureLevel& level) const {
  // Only textures on the card hand their pixels over; system-memory ones are
  // the source of UpdateTexture. Half floats and the X byte of X8R8G8B8 do
  // not come back as they went in, unless that byte is the opaque one.
  if (m_pool != D3DPOOL_MANAGED && m_pool != D3DPOOL_DEFAULT) return false;
  switch (m_format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_A8:
      return true;
    case D3DFMT_X8R8G8B8:
      if (m_opaqueRgba) return true;
      // The X byte is the fourth of each pixel. An RGB texture reads back as 0xFF there, so one
      // other value is enough to keep the level in memory.
      for (size_t i = 3; i < level.bytes.size(); i += 4)
        if (level.bytes[i] != 0xFF) return false;
      return true;
    default:
      return false;
  }
}

// The texture must be bound in the current context. The level's own bytes are not touched, which
// lets updateFrom pass in another texture's pixels.
void TextureStore::upload(int face, UINT l, const uint8_t* pixels) {
  const GlFormat info = glFormat();
  TextureLevel& level = m_faces[size_t(face)].levels[l];
  std::vector<float> widened;
  std::vector<uint8_t> zeros;
  if (!pixels) {  // never written
    zeros.assign(size_t(level.pitch) * level.height, 0);
    pixels = zeros.data();
  }
  const void* data = pixels;
  if (info.type == GL_FLOAT) {
    // Four channels per pixel; the flat index i works because rows have no padding.
    widened.resize(size_t(level.width) * level.height * 4);
    for (size_t i = 0; i < widened.size(); ++i) {
      uint16_t h;
      std::memcpy(&h, pixels + i * 2, 2);
      widened[i] = HalfToFloat(h);
    }
    data = widened.data();
  }
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  // With OpenGL's default of 4, a 15-byte row would be read as 16 and the image would skew. The
  // earlier value is put back below.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // glTexSubImage2D needs a level that already has storage, so the first upload has to define it
  // with glTexImage2D.
  if (level.allocated)
    glTexSubImage2D(faceTarget(face), GLint(l), 0, 0, GLsizei(level.width), GLsizei(level.height), info.format,
                    info.type, data);
  else
    glTexImage2D(faceTarget(face), GLint(l), info.internalFormat, GLsizei(level.width), GLsizei(level.height), 0,
                 info.format, info.type, data);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  level.allocated = true;
  level.dirty = false;
}

void TextureStore::bindName() {
  if (m_name != 0) {
    glBindTexture(m_target, m_name);
    return;
  }
  // The parameters below belong to the texture object, so setting them once, when the name is
  // made, is enough.
  glGenTextures(1, &m_name);
  glBindTexture(m_target, m_name);
  // One-level textures must say so, or OpenGL treats them as incomplete
  // under a mip filter and samples black.
  glTexParameteri(m_target, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(m_target, GL_TEXTURE_MAX_LEVEL, GLint(levelCount()) - 1);
  if (m_opaqueRgba) glTexParameteri(m_target, GL_TEXTURE_SWIZZLE_A, GL_ONE);
}

void TextureStore::flushLevel(int face, UINT l) {
  TextureLevel& level = m_faces[size_t(face)].levels[l];
  // The application may still be writing through its pointer. The dirty flag stays set, so a flush
  // after the unlock picks the level up.
  if (level.locked) return;
  // Zero X bytes would come back as 0xFF from an RGB texture: such a level keeps its bytes.
  if (level.dirty && level.bytes.empty() && m_format == D3DFMT_X8R8G8B8 && !m_opaqueRgba)
    level.bytes.assign(size_t(level.pitch) * level.height, 0);
  if (level.dirty) upload(face, l, level.bytes.empty() ? nullptr : level.bytes.data());
  // Swapping with an empty vector gives the memory back, which clear() would not do.
  if (!level.dirty && level.allocated && !level.bytes.empty() && exactOnCard(level))
    std::vector<uint8_t>().swap(level.bytes);
}

void TextureStore::flushNow(int face, int level) {
  DeviceContext context(m_device);
  // Without a context the level stays dirty, for glName to upload later.
  if (!context.ready()) return;
  GLint previous = 0;
  glGetIntegerv(m_target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D, &previous);
  bindName();
  flushLevel(face, UINT(level));
  glBindTexture(m_target, GLuint(previous));
}

bool TextureStore::restore(int face, UINT l) {
  TextureLevel& level = m_faces[size_t(face)].levels[l];
  // Bytes in memory are at least as new as OpenGL's copy, so there is nothing to read back.
  if (!level.bytes.empty()) return true;
  try {
    level.bytes.assign(size_t(level.pitch) * level.height, 0);
  } catch (const std::bad_alloc&) {
    // False means out of memory and nothing else; callers turn it into E_OUTOFMEMORY.
    return false;
  }
  if (!level.allocated) return true;  // never written nor uploaded: all zero
  DeviceContext context(m_device);
  if (!context.ready() || m_name == 0) return true;  // the context is gone, and its pixels with it
  const GlFormat info = glFormat();
  TextureBinding binding(m_target, m_name);
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  // The buffer holds pitch times height bytes. With an alignment of 4, OpenGL would pad 15-byte
  // rows to 16 and write past its end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(faceTarget(face), GLint(l), info.format, info.type, level.bytes.data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  return true;
}

HRESULT TextureStore::lock(int face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (!locked) return D3DERR_INVALIDCALL;
  locked->pBits = nullptr;
  locked->Pitch = 0;
  if (face < 0 || face >= faceCount() || level >= levelCount() || !Lockable(m_pool, m_usage)) return D3DERR_INVALIDCALL;
  TextureLevel& l = m_faces[size_t(face)].levels[level];
  if (l.locked) return D3DERR_INVALIDCALL;
  LONG left = 0, top = 0;
  if (rect) {
    // right and bottom are exclusive, and empty or inverted rectangles are refused.
    if (rect->left < 0 || rect->top < 0 || rect->right > LONG(l.width) || rect->bottom > LONG(l.height) ||
        rect->left >= rect->right || rect->top >= rect->bottom)
      return D3DERR_INVALIDCALL;
    left = rect->left;
    top = rect->top;
  }
  // Comes before the flags change, so a failure leaves the level unlocked.
  if (!restore(face, level)) return E_OUTOFMEMORY;
  l.locked = true;
  // After a read-only lock of a clean level, unlock uploads nothing and can drop the bytes again.
  if (!(flags & D3DLOCK_READONLY)) l.dirty = true;
  locked->Pitch = l.pitch;
  // For left 2, top 3 in a 16-pixel-wide A8R8G8B8 level this is 3 * 64 + 2 * 4 = 200 bytes in.
  locked->pBits = l.bytes.data() + size_t(top) * l.pitch + size_t(left) * Lookup(m_format)->bytesPerPixel;
  return D3D_OK;
}

HRESULT TextureStore::unlock(int face, UINT level) {
  if (face < 0 || face >= faceCount() || level >= levelCount()) return D3DERR_INVALIDCALL;
  TextureLevel& l = m_faces[size_t(face)].levels[level];
  if (!l.locked) return D3DERR_INVALIDCALL;
  // Must come before flushNow, because flushLevel skips locked levels.
  l.locked = false;
  // Textures on the card take their pixels at once, so that a chain being
  // filled never stands in memory whole next to OpenGL's copy.
  if (m_pool == D3DPOOL_MANAGED || m_pool == D3DPOOL_DEFAULT) flushNow(face, int(level));
  return D3D_OK;
}

HRESULT TextureStore::describe(UINT level, D3DSURFACE_DESC* desc, D3DRESOURCETYPE type) const {
  if (!desc || level >= levelCount()) return D3DERR_INVALIDCALL;
  // The faces all have the same sizes, so face 0 answers for each of them.
  const TextureLevel& l = m_faces[0].levels[level];
  *desc = {m_format, type, m_usage, m_pool, D3DMULTISAMPLE_NONE, 0, l.width, l.height};
  return D3D_OK;
}

HRESULT TextureStore::updateFrom(const TextureStore& source) {
  // Direct3D copies from system memory into the default pool, between
  // textures of one format; the source may carry extra, larger levels.
  if (source.m_pool != D3DPOOL_SYSTEMMEM || m_pool != D3DPOOL_DEFAULT || source.m_format != m_format ||
      source.faceCount() != faceCount())
    return D3DERR_INVALIDCALL;
  const TextureLevel& top = m_faces[0].levels[0];
  UINT first = 0;
  // A 64 x 64 source with 7 levels matches a 16 x 16 destination at first = 2, leaving 5 levels,
  // just enough for a full chain of 5.
  while (first < source.levelCount() &&
         (source.m_faces[0].levels[first].width != top.width || source.m_faces[0].levels[first].height != top.height))
    ++first;
  if (first == source.levelCount() || source.levelCount() - first < levelCount()) return D3DERR_INVALIDCALL;
  // Straight from the source into OpenGL when the copy may live there alone.
  bool direct = true;
  // exactOnCard tests the destination's pool and format against the source's bytes. A single unfit
  // level sends the whole update through memory.
  for (size_t f = 0; f < m_faces.size() && direct; ++f)
    for (UINT l = 0; l < levelCount() && direct; ++l) direct = exactOnCard(source.m_faces[f].levels[first + l]);
  DeviceContext context(direct ? m_device : nullptr);
  if (context.ready()) {
    GLint previous = 0;
    glGetIntegerv(m_target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D, &previous);
    bindName();
    for (size_t f = 0; f < m_faces.size(); ++f)
      for (UINT l = 0; l < levelCount(); ++l) {
        TextureLevel& level = m_faces[f].levels[l];
        if (level.locked) continue;
        const std::vector<uint8_t>& from = source.m_faces[f].levels[first + l].bytes;
        upload(int(f), l, from.empty() ? nullptr : from.data());
        // These bytes are now out of date; if they stayed, restore would return them instead of
        // the new pixels.
        std::vector<uint8_t>().swap(level.bytes);
      }
    glBindTexture(m_target, GLuint(previous));
    return D3D_OK;
  }
  // The copy waits in memory, marked dirty, until glName uploads it.
  for (size_t f = 0; f < m_faces.size(); ++f)
    for (UINT l = 0; l < levelCount(); ++l) {
      m_faces[f].levels[l].bytes = source.m_faces[f].levels[first + l].bytes;
      m_faces[f].levels[l].dirty = true;
    }
  return D3D_OK;
}

GLuint TextureStore::glName(GLenum target) {
  bool any = false;
  for (const LevelChain& chain : m_faces)
    for (const TextureLevel& level : chain.levels) any = any || (level.dirty && !level.locked);
  // This return leaves the current binding alone, while the path below leaves the texture bound,
  // so callers cannot rely on either.
  if (m_name != 0 && !any) return m_name;
  m_target = target;
  bindName();
  for (size_t f = 0; f < m_faces.size(); ++f)
    for (UINT l = 0; l < levelCount(); ++l) flushLevel(int(f), l);
  return m_name;
}

HRESULT TextureStore::fill(int face, UINT level, const RECT& rect, D3DCOLOR color) {
  if (face < 0 || face >= faceCount() || level >= levelCount() || m_format != D3DFMT_A8R8G8B8)
    return D3DERR_INVALIDCALL;
  // The whole level is brought back first, so that pixels outside the rectangle survive the
  // upload.
  if (!restore(face, level)) return E_OUTOFMEMORY;
  TextureLevel& l = m_faces[size_t(face)].levels[level];
  // D3DCOLOR is 0xAARRGGBB, which in little-endian memory is B, G, R, A, the order GL_BGRA reads.
  // The rectangle is not checked here; colorFill does that.
  for (LONG y = rect.top; y < rect.bottom; ++y)
    for (LONG x = rect.left; x < rect.right; ++x) std::memcpy(&l.bytes[size_t(y) * l.pitch + size_t(x) * 4], &color, 4);
  l.dirty = true;
  flushNow(face, int(level));
  return D3D_OK;
}

void TextureStore::releaseGl() {
  if (m_name != 0) {
    DeviceContext context(m_device);
    if (context.ready()) glDeleteTextures(1, &m_name);
  }
  m_name = 0;
  // Storage went with the name, so a later upload has to define each level anew.
  for (LevelChain& chain : m_faces)
    for (TextureLevel& level : chain.levels) level.allocated = false;
}

Texture::Texture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                 D3DPOOL pool)
    : Resource(device, D3DRTYPE_TEXTURE),
      m_store(stateOf(device), GL_TEXTURE_2D, width, height, levels, usage, format, pool, 1) {}

// TextureStore has no destructor that deletes the OpenGL name. It happens here, before
// Resource::Release gives up the device reference that keeps the context alive.
Texture::~Texture() { m_store.releaseGl(); }

// The requested level of detail is ignored; 0 agrees with what GetLOD reports.
DWORD Texture::SetLOD(DWORD) { return 0; }

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  return m_store.describe(level, desc, D3DRTYPE_SURFACE);
}

// Each call makes a new surface, whose first reference belongs to the caller. Lock state sits in
// the store, so two surfaces over one level cannot both be locked.
HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (level >= m_store.levelCount()) return D3DERR_INVALIDCALL;
  IDirect3DDevice9* device = nullptr;
  GetDevice(&device);
  auto* s = new (std::nothrow) LevelSurface(device, this, m_store, 0, level);
  // GetDevice added a reference and the surface took its own, so this one goes back whether or not
  // the allocation worked.
  if (device) device->Release();
  if (!s) return E_OUTOFMEMORY;
  *surface = s;
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  return m_store.lock(0, level, locked, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) { return m_store.unlock(0, level); }

CubeTexture::CubeTexture(IDirect3DDevice9* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : Resource(device, D3DRTYPE_CUBETEXTURE),
      m_store(stateOf(device), GL_TEXTURE_CUBE_MAP, edge, edge, levels, usage, format, pool, 6) {}

CubeTexture::~CubeTexture() { m_store.releaseGl(); }

HRESULT CubeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  return m_store.describe(level, desc, D3DRTYPE_SURFACE);
}

HRESULT CubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // The enum is checked as an integer, because a caller can cast any number to it.
  if (int(face) < 0 || int(face) >= 6 || level >= m_store.levelCount()) return D3DERR_INVALIDCALL;
  IDirect3DDevice9* device = nullptr;
  GetDevice(&device);
  auto* s = new (std::nothrow) LevelSurface(device, this, m_store, int(face), level);
  if (device) device->Release();
  if (!s) return E_OUTOFMEMORY;
  *surface = s;
  return D3D_OK;
}

HRESULT CubeTexture::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                              DWORD flags) {
  return m_store.lock(int(face), level, locked, rect, flags);
}

HRESULT CubeTexture::UnlockRect(D3DCUBEMAP_FACES face, UINT level) { return m_store.unlock(int(face), level); }

HRESULT createTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                      D3DPOOL pool, IDirect3DTexture9** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  HRESULT hr = Validate(width, height, usage, format, pool);
  if (FAILED(hr)) return hr;
  // The store's vectors can throw as well as new itself; the caller gets an HRESULT instead of an
  // exception.
  try {
    *texture = new Texture(device, width, height, levels, usage, format, pool);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return D3D_OK;
}

HRESULT createCubeTexture(IDirect3DDevice9* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DCubeTexture9** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  HRESULT hr = Validate(edge, edge, usage, format, pool);
  if (FAILED(hr)) return hr;
  try {
    *texture = new CubeTexture(device, edge, levels, usage, format, pool);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return D3D_OK;
}

TextureStore* storeOf(IDirect3DBaseTexture9* texture) {
  // Null and objects of other classes fail both casts and give null.
  if (auto* t = dynamic_cast<Texture*>(texture)) return &t->store();
  if (auto* c = dynamic_cast<CubeTexture*>(texture)) return &c->store();
  return nullptr;
}

GLenum glTargetOf(IDirect3DBaseTexture9* texture) {
  // Whatever is not a CubeTexture counts as 2D, null included, so updateTexture checks the stores
  // first.
  return dynamic_cast<CubeTexture*>(texture) ? GLenum(GL_TEXTURE_CUBE_MAP) : GLenum(GL_TEXTURE_2D);
}

HRESULT updateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) {
  TextureStore* from = storeOf(source);
  TextureStore* to = storeOf(destination);
  if (!from || !to || glTargetOf(source) != glTargetOf(destination)) return D3DERR_INVALIDCALL;
  return to->updateFrom(*from);
}

HRESULT colorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
  // Null and surfaces of other classes both come out as null here and are refused.
  auto* s = dynamic_cast<LevelSurface*>(surface);
  if (!s || s->store().pool() != D3DPOOL_DEFAULT || s->store().format() != D3DFMT_A8R8G8B8) return D3DERR_INVALIDCALL;
  D3DSURFACE_DESC desc;
  s->store().describe(s->level(), &desc, D3DRTYPE_SURFACE);
  RECT whole = {0, 0, LONG(desc.Width), LONG(desc.Height)};
  const RECT& r = rect ? *rect : whole;
  // This is the only bounds check before fill writes into the level's bytes.
  if (r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.left >= r.right ||
      r.top >= r.bottom)
    return D3DERR_INVALIDCALL;
  return s->store().fill(s->face(), s->level(), r, color);
}

}  // namespace d3d9
