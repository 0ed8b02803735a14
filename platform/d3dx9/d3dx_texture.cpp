// Textures from image files in memory: decode, size, build the mip chain and
// fill the levels through the device's own texture interface.
#include <d3dx9tex.h>

#include <cstring>

#include "image_decode.h"

namespace {

using d3dx::DecodedImage;

// Values that mean "not specified". Sizes, the cube edge and mip counts share this test, so zero
// counts as a default for them too.
bool IsDefault(UINT value) {
  return value == 0 || value == D3DX_DEFAULT || value == D3DX_DEFAULT_NONPOW2 || value == D3DX_FROM_FILE;
}

// Counts halvings of the longer side down to 1, rounding down as FillChain does: 256 x 64 gives 9
// levels, and so does 300 x 200.
UINT FullChainLength(int width, int height) {
  UINT levels = 1;
  for (int side = width > height ? width : height; side > 1; side >>= 1) ++levels;
  return levels;
}

// A requested size: unfiltered the image is copied into the top-left corner
// (cut or padded with transparent black), otherwise point sampled.
DecodedImage Resize(const DecodedImage& image, int width, int height, DWORD filter) {
  DecodedImage out;
  out.width = width;
  out.height = height;
  out.hasAlpha = image.hasAlpha;
  out.pixels.assign(size_t(width) * height, 0u);
  // The filter kind sits in the low byte and flags sit above it, so they are masked off. Kinds
  // other than D3DX_FILTER_NONE, the default included, are point sampled.
  bool none = (filter & 0xFF) == D3DX_FILTER_NONE;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Scales the target position back to the source: shrinking 4 to 2, x = 1 reads column 2;
      // enlarging 2 to 4, x = 3 reads column 1. The 64-bit product cannot overflow.
      int sx = none ? x : int(int64_t(x) * image.width / width),
          sy = none ? y : int(int64_t(y) * image.height / height);
      // Matters for the unfiltered copy, where x can pass the source edge; such pixels keep the
      // zero assigned above. A sampled position stays inside the image.
      if (sx < image.width && sy < image.height)
        out.pixels[size_t(y) * width + x] = image.pixels[size_t(sy) * image.width + sx];
    }
  return out;
}

// The texture format for the image: the one asked for, or the file's.
HRESULT ChooseFormat(bool hasAlpha, D3DFORMAT& format) {
  // format is changed in place, so the caller creates the texture and applies the key with the
  // resolved format.
  if (format == D3DFMT_UNKNOWN || format == D3DFORMAT(D3DX_FROM_FILE))
    format = hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  // Both accepted formats take four bytes a pixel, which the row copies and the halving rely on.
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8 ? D3D_OK : D3DERR_INVALIDCALL;
}

// Reports the file as decoded, before a requested size or format is applied. srcInfo is optional.
void Describe(const d3dx::ImageInfo& info, d3dx::ImageFileType type, D3DXIMAGE_INFO* srcInfo) {
  if (!srcInfo) return;
  srcInfo->Width = UINT(info.width);
  srcInfo->Height = UINT(info.height);
  srcInfo->Depth = 1;
  srcInfo->MipLevels = 1;
  srcInfo->Format =
      info.hasAlpha ? D3DFMT_A8R8G8B8 : (type == d3dx::ImageFileType::Jpeg ? D3DFMT_X8R8G8B8 : D3DFMT_R8G8B8);
  srcInfo->ResourceType = D3DRTYPE_TEXTURE;
  srcInfo->ImageFileFormat = type == d3dx::ImageFileType::Jpeg  ? D3DXIFF_JPG
                             : type == d3dx::ImageFileType::Bmp ? D3DXIFF_BMP
                                                                : D3DXIFF_TGA;
}

// The colour key, and opaque alpha for an X8R8G8B8 texture, over decoded
// pixels whose rows lie pitch bytes apart.
void ApplyKeyAndFormat(void* pixels, int width, int height, size_t pitch, D3DCOLOR colorKey, D3DFORMAT format,
                       bool hasAlpha) {
  // The decoders give opaque pictures opaque alpha already.
  const bool forceOpaque = format == D3DFMT_X8R8G8B8 && (hasAlpha || colorKey != 0);
  // A key of zero means no keying. The pass is then skipped unless an image with alpha goes into
  // an X8R8G8B8 texture.
  if (colorKey == 0 && !forceOpaque) return;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<char*>(pixels) + size_t(y) * pitch);
    for (int x = 0; x < width; ++x) {
      // The comparison includes alpha: 0xFFFF00FF matches opaque magenta, 0x00FF00FF does not.
      // Keying must precede forced alpha, so that a keyed pixel in an X8R8G8B8 texture ends as
      // opaque black, 0xFF000000.
      if (colorKey != 0 && row[x] == colorKey) row[x] = 0;
      if (forceOpaque) row[x] |= 0xFF000000u;
    }
  }
}

// Decodes and shapes the image as the call's arguments ask.
HRESULT Prepare(const void* data, UINT size, UINT width, UINT height, DWORD filter, D3DCOLOR colorKey,
                D3DFORMAT& format, DecodedImage& image, D3DXIMAGE_INFO* srcInfo) {
  if (!data || size == 0) return D3DERR_INVALIDCALL;
  if (!d3dx::decodeImage(data, size, image)) return D3DXERR_INVALIDDATA;
  d3dx::ImageInfo info;
  info.width = image.width;
  info.height = image.height;
  info.hasAlpha = image.hasAlpha;
  // Filled in before the format is judged, so the caller gets the file's details even when the
  // format is refused.
  Describe(info, d3dx::detectImageType(data, size), srcInfo);
  HRESULT hr = ChooseFormat(image.hasAlpha, format);
  if (FAILED(hr)) return hr;
  // Runs before Resize, so the key meets original pixels and the padding Resize adds is left
  // transparent.
  ApplyKeyAndFormat(image.pixels.data(), image.width, image.height, size_t(image.width) * 4, colorKey, format,
                    image.hasAlpha);
  int w = IsDefault(width) ? image.width : int(width), h = IsDefault(height) ? image.height : int(height);
  if (w > d3dx::kMaxImageSide || h > d3dx::kMaxImageSide) return D3DERR_INVALIDCALL;
  if (w != image.width || h != image.height) image = Resize(image, w, h, filter);
  return D3D_OK;
}

// Defaults mean a full chain, and larger requests are cut to it: 20 levels for 256 x 256 become 9.
// The result is at least 1, which FillChain needs for its final levels - 1.
UINT LevelCount(int width, int height, UINT mipLevels) {
  UINT full = FullChainLength(width, height);
  return IsDefault(mipLevels) || mipLevels > full ? full : mipLevels;
}

// Level 0 is written and still locked; each later level is halved straight
// from the one above it, which is unlocked (and so uploaded) after.
template <typename LockFn, typename UnlockFn>
HRESULT FillChain(int width, int height, const D3DLOCKED_RECT& top, UINT levels, LockFn lock, UnlockFn unlock) {
  // width and height describe this level throughout. On entry level 0 is locked; on return,
  // successful or not, no level is.
  D3DLOCKED_RECT above = top;
  for (UINT l = 1; l < levels; ++l) {
    D3DLOCKED_RECT next = {};
    HRESULT hr = lock(l, &next);
    // The new level was not locked, so the one above is the sole lock left to undo.
    if (FAILED(hr)) {
      unlock(l - 1);
      return hr;
    }
    // Reads the upper level through its locked pointer, so two levels are locked at once and the
    // upper is released after the halving.
    d3dx::halvePixels(static_cast<const uint32_t*>(above.pBits), width, height, size_t(above.Pitch),
                      static_cast<uint32_t*>(next.pBits), size_t(next.Pitch));
    unlock(l - 1);
    // Sides halve independently and stop at 1: 8 x 2 goes to 4 x 1, 2 x 1, 1 x 1.
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    above = next;
  }
  // The last level has nothing below it to trigger its unlock. With a single level the loop does
  // not run and this unlocks level 0.
  unlock(levels - 1);
  return D3D_OK;
}

// Copies a decoded image into level 0 and builds the chain below it.
template <typename LockFn, typename UnlockFn>
HRESULT FillLevels(const DecodedImage& image, UINT levels, LockFn lock, UnlockFn unlock) {
  D3DLOCKED_RECT top = {};
  HRESULT hr = lock(0, &top);
  if (FAILED(hr)) return hr;
  // Copied row by row because the locked pitch may be wider than the image's tightly packed rows.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(static_cast<char*>(top.pBits) + size_t(y) * top.Pitch, &image.pixels[size_t(y) * image.width],
                size_t(image.width) * 4);
  return FillChain(image.width, image.height, top, levels, lock, unlock);
}

// The texture a 2D load makes and, for the default pool, the system-memory
// one it is filled through (which can be locked).
struct LoadTarget {
  // The texture the caller will receive. fill is either this same pointer or a separate texture,
  // and comparing the two tells finish whether there is a second one to copy from and release.
  IDirect3DTexture9* texture = nullptr;
  IDirect3DTexture9* fill = nullptr;

  HRESULT create(IDirect3DDevice9* device, int width, int height, UINT levels, DWORD usage, D3DFORMAT format,
                 D3DPOOL pool) {
    // A failure here or below can leave one texture made, so finish must be called after create
    // whatever it returns.
    HRESULT hr = device->CreateTexture(UINT(width), UINT(height), levels, usage, format, pool, &texture, nullptr);
    if (FAILED(hr)) return hr;
    fill = texture;
    // Direct3D 9 does not allow locking a default-pool texture unless it is dynamic, so the pixels
    // go through a system-memory twin of the same size, levels and format.
    if (pool == D3DPOOL_DEFAULT && !(usage & D3DUSAGE_DYNAMIC)) {
      // Cleared so that a failed second creation does not leave fill pointing at texture.
      fill = nullptr;
      hr = device->CreateTexture(UINT(width), UINT(height), levels, 0, format, D3DPOOL_SYSTEMMEM, &fill, nullptr);
    }
    return hr;
  }
  HRESULT lock(UINT level, D3DLOCKED_RECT* locked) { return fill->LockRect(level, locked, nullptr, 0); }
  void unlock(UINT level) { fill->UnlockRect(level); }
  // Hands the texture over once its levels are filled; releases all on failure.
  HRESULT finish(IDirect3DDevice9* device, HRESULT hr, IDirect3DTexture9** result) {
    // Needs the levels unlocked, which FillChain ensures. The copy's result replaces hr, so a
    // failed copy releases the texture below.
    if (SUCCEEDED(hr) && fill && fill != texture) hr = device->UpdateTexture(fill, texture);
    // The staging texture goes on success and failure alike. The comparison prevents releasing a
    // directly filled texture through both pointers.
    if (fill && fill != texture) fill->Release();
    fill = nullptr;
    if (FAILED(hr)) {
      if (texture) texture->Release();
      texture = nullptr;
      return hr;
    }
    *result = texture;
    return D3D_OK;
  }
};

}  // namespace

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                                            PALETTEENTRY* palette, IDirect3DTexture9** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  if (!data || size == 0) return D3DERR_INVALIDCALL;
  const d3dx::ImageFileType type = d3dx::detectImageType(data, size);
  LoadTarget target;
  HRESULT hr = D3D_OK;
  // At the file's own size the image is decoded straight into the locked top
  // level; any other size needs the whole decoded picture first.
  d3dx::ImageInfo file;
  D3DLOCKED_RECT top = {};
  bool direct = false;
  DecodedImage image;
  // The callback gets the picture's size and alpha and returns where its pixels go, setting pitch
  // to match. Returning null refuses the picture, with the reason left in hr. It also resolves
  // format and creates the texture, so the code after the decode depends on its captured state.
  const bool decoded = d3dx::decodeImageInto(data, size, [&](const d3dx::ImageInfo& info, size_t& pitch) -> uint32_t* {
    file = info;
    Describe(info, type, srcInfo);
    hr = ChooseFormat(info.hasAlpha, format);
    if (FAILED(hr)) return nullptr;
    int w = IsDefault(width) ? info.width : int(width), h = IsDefault(height) ? info.height : int(height);
    if (w > d3dx::kMaxImageSide || h > d3dx::kMaxImageSide) {
      hr = D3DERR_INVALIDCALL;
      return nullptr;
    }
    // A different size needs a later Resize, so the pixels go to image's own buffer and no texture
    // exists yet.
    if (w != info.width || h != info.height) return image.receive(info, pitch);
    hr = target.create(device, w, h, LevelCount(w, h, mipLevels), usage, format, pool);
    if (SUCCEEDED(hr)) hr = target.lock(0, &top);
    if (FAILED(hr)) return nullptr;
    // Set once level 0 is really locked; the code below uses it to decide whether there is a lock
    // to undo and which path to finish.
    direct = true;
    pitch = size_t(top.Pitch);
    return static_cast<uint32_t*>(top.pBits);
  });
  // If hr still reports success, the callback did not object and the data itself was bad;
  // otherwise its own error is returned. Passing a failure to finish releases whatever create
  // managed to make.
  if (!decoded) {
    if (direct) target.unlock(0);
    return target.finish(device, SUCCEEDED(hr) ? D3DXERR_INVALIDDATA : hr, texture);
  }
  if (direct) {
    // Works in the still locked level 0 and before FillChain, so the smaller levels are halved
    // from keyed pixels.
    ApplyKeyAndFormat(top.pBits, file.width, file.height, size_t(top.Pitch), colorKey, format, file.hasAlpha);
    hr = FillChain(
        file.width, file.height, top, LevelCount(file.width, file.height, mipLevels),
        [&](UINT l, D3DLOCKED_RECT* r) { return target.lock(l, r); }, [&](UINT l) { target.unlock(l); });
    return target.finish(device, hr, texture);
  }
  ApplyKeyAndFormat(image.pixels.data(), image.width, image.height, size_t(image.width) * 4, colorKey, format,
                    file.hasAlpha);
  // The requested size already passed the limit check in the callback, so it is not tested again.
  // Keying came first, as in Prepare.
  image = Resize(image, IsDefault(width) ? image.width : int(width), IsDefault(height) ? image.height : int(height),
                 filter);
  const UINT levels = LevelCount(image.width, image.height, mipLevels);
  // A failed create skips the filling but still reaches finish, which cleans up.
  hr = target.create(device, image.width, image.height, levels, usage, format, pool);
  if (SUCCEEDED(hr))
    hr = FillLevels(
        image, levels, [&](UINT l, D3DLOCKED_RECT* r) { return target.lock(l, r); }, [&](UINT l) { target.unlock(l); });
  return target.finish(device, hr, texture);
}

// Decodes once at the file's own size, makes the picture square, then fills six faces from that
// one copy.
HRESULT D3DXCreateCubeTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT edge,
                                                UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                                DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                                D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                                IDirect3DCubeTexture9** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  DecodedImage image;
  HRESULT hr = Prepare(data, size, D3DX_DEFAULT, D3DX_DEFAULT, filter, colorKey, format, image, srcInfo);
  if (FAILED(hr)) return hr;
  // Without a given edge the longer side is used, so a 64 x 32 file gives 64 x 64 faces with its
  // rows doubled.
  int side = IsDefault(edge) ? (image.width > image.height ? image.width : image.height) : int(edge);
  if (side > d3dx::kMaxImageSide) return D3DERR_INVALIDCALL;
  if (side != image.width || side != image.height) image = Resize(image, side, side, D3DX_FILTER_POINT);
  UINT levels = LevelCount(image.width, image.height, mipLevels);
  // There is no staging texture here as in LoadTarget; the managed pool is used instead because
  // its faces can be locked directly.
  if (pool == D3DPOOL_DEFAULT && !(usage & D3DUSAGE_DYNAMIC)) pool = D3DPOOL_MANAGED;
  IDirect3DCubeTexture9* cube = nullptr;
  hr = device->CreateCubeTexture(UINT(side), levels, usage, format, pool, &cube, nullptr);
  if (FAILED(hr)) return hr;
  // Every face shows the image.
  for (int face = 0; face < 6 && SUCCEEDED(hr); ++face) {
    auto f = D3DCUBEMAP_FACES(face);
    // Level locks are undone inside FillLevels even on failure, and the loop condition then stops
    // before the next face, so the cube can be released with nothing locked.
    hr = FillLevels(
        image, levels, [&](UINT l, D3DLOCKED_RECT* r) { return cube->LockRect(f, l, r, nullptr, 0); },
        [&](UINT l) { cube->UnlockRect(f, l); });
  }
  // One failed face discards the whole cube; *texture keeps the null set at the start.
  if (FAILED(hr)) {
    cube->Release();
    return hr;
  }
  *texture = cube;
  return D3D_OK;
}
