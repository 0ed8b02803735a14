// Textures from image files in memory: decode, size, build the mip chain and
// fill the levels through the device's own texture interface.
#include <d3dx9tex.h>

#include <cstring>

#include "image_decode.h"

namespace {

using d3dx::DecodedImage;

bool IsDefault(UINT value) { return value == 0 || value == D3DX_DEFAULT || value == D3DX_DEFAULT_NONPOW2 || value == D3DX_FROM_FILE; }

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
  bool none = (filter & 0xFF) == D3DX_FILTER_NONE;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int sx = none ? x : int(int64_t(x) * image.width / width), sy = none ? y : int(int64_t(y) * image.height / height);
      if (sx < image.width && sy < image.height) out.pixels[size_t(y) * width + x] = image.pixels[size_t(sy) * image.width + sx];
    }
  return out;
}

// Decodes and shapes the image as the call's arguments ask.
HRESULT Prepare(const void* data, UINT size, UINT width, UINT height, DWORD filter, D3DCOLOR colorKey,
                D3DFORMAT& format, DecodedImage& image, D3DXIMAGE_INFO* srcInfo) {
  if (!data || size == 0) return D3DERR_INVALIDCALL;
  if (!d3dx::decodeImage(data, size, image)) return D3DXERR_INVALIDDATA;
  d3dx::ImageFileType type = d3dx::detectImageType(data, size);
  if (srcInfo) {
    srcInfo->Width = UINT(image.width);
    srcInfo->Height = UINT(image.height);
    srcInfo->Depth = 1;
    srcInfo->MipLevels = 1;
    srcInfo->Format = image.hasAlpha ? D3DFMT_A8R8G8B8 : (type == d3dx::ImageFileType::Jpeg ? D3DFMT_X8R8G8B8 : D3DFMT_R8G8B8);
    srcInfo->ResourceType = D3DRTYPE_TEXTURE;
    srcInfo->ImageFileFormat = type == d3dx::ImageFileType::Jpeg  ? D3DXIFF_JPG
                               : type == d3dx::ImageFileType::Bmp ? D3DXIFF_BMP
                                                                  : D3DXIFF_TGA;
  }
  if (format == D3DFMT_UNKNOWN || format == D3DFORMAT(D3DX_FROM_FILE))
    format = image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
  if (colorKey != 0) {
    for (uint32_t& p : image.pixels)
      if (p == colorKey) p = 0;
  }
  if (format == D3DFMT_X8R8G8B8)
    for (uint32_t& p : image.pixels) p |= 0xFF000000u;
  int w = IsDefault(width) ? image.width : int(width), h = IsDefault(height) ? image.height : int(height);
  if (w > d3dx::kMaxImageSide || h > d3dx::kMaxImageSide) return D3DERR_INVALIDCALL;
  if (w != image.width || h != image.height) image = Resize(image, w, h, filter);
  return D3D_OK;
}

UINT LevelCount(const DecodedImage& image, UINT mipLevels) {
  UINT full = FullChainLength(image.width, image.height);
  return IsDefault(mipLevels) || mipLevels > full ? full : mipLevels;
}

// Level 0 is the image itself; each later one is halved from the one before.
template <typename LockFn, typename UnlockFn>
HRESULT FillLevels(const DecodedImage& image, UINT levels, LockFn lock, UnlockFn unlock) {
  DecodedImage smaller;
  for (UINT l = 0; l < levels; ++l) {
    if (l > 0) smaller = d3dx::halveImage(l == 1 ? image : smaller);
    const DecodedImage& level = l == 0 ? image : smaller;
    D3DLOCKED_RECT locked = {};
    HRESULT hr = lock(l, &locked);
    if (FAILED(hr)) return hr;
    for (int y = 0; y < level.height; ++y)
      std::memcpy(static_cast<char*>(locked.pBits) + size_t(y) * locked.Pitch, &level.pixels[size_t(y) * level.width],
                  size_t(level.width) * 4);
    unlock(l);
  }
  return D3D_OK;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (!device) return D3DERR_INVALIDCALL;
  DecodedImage image;
  HRESULT hr = Prepare(data, size, width, height, filter, colorKey, format, image, srcInfo);
  if (FAILED(hr)) return hr;
  UINT levels = LevelCount(image, mipLevels);
  // Filling needs a lockable texture: a default-pool one is filled through a
  // system-memory copy.
  bool staged = pool == D3DPOOL_DEFAULT && !(usage & D3DUSAGE_DYNAMIC);
  IDirect3DTexture9* target = nullptr;
  hr = device->CreateTexture(UINT(image.width), UINT(image.height), levels, usage, format, pool, &target, nullptr);
  if (FAILED(hr)) return hr;
  IDirect3DTexture9* fill = target;
  if (staged) {
    hr = device->CreateTexture(UINT(image.width), UINT(image.height), levels, 0, format, D3DPOOL_SYSTEMMEM, &fill,
                               nullptr);
    if (FAILED(hr)) {
      target->Release();
      return hr;
    }
  }
  hr = FillLevels(
      image, levels, [&](UINT l, D3DLOCKED_RECT* r) { return fill->LockRect(l, r, nullptr, 0); },
      [&](UINT l) { fill->UnlockRect(l); });
  if (SUCCEEDED(hr) && staged) hr = device->UpdateTexture(fill, target);
  if (staged) fill->Release();
  if (FAILED(hr)) {
    target->Release();
    return hr;
  }
  *texture = target;
  return D3D_OK;
}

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
  int side = IsDefault(edge) ? (image.width > image.height ? image.width : image.height) : int(edge);
  if (side > d3dx::kMaxImageSide) return D3DERR_INVALIDCALL;
  if (side != image.width || side != image.height) image = Resize(image, side, side, D3DX_FILTER_POINT);
  UINT levels = LevelCount(image, mipLevels);
  if (pool == D3DPOOL_DEFAULT && !(usage & D3DUSAGE_DYNAMIC)) pool = D3DPOOL_MANAGED;
  IDirect3DCubeTexture9* cube = nullptr;
  hr = device->CreateCubeTexture(UINT(side), levels, usage, format, pool, &cube, nullptr);
  if (FAILED(hr)) return hr;
  // Every face shows the image.
  for (int face = 0; face < 6 && SUCCEEDED(hr); ++face) {
    auto f = D3DCUBEMAP_FACES(face);
    hr = FillLevels(
        image, levels, [&](UINT l, D3DLOCKED_RECT* r) { return cube->LockRect(f, l, r, nullptr, 0); },
        [&](UINT l) { cube->UnlockRect(f, l); });
  }
  if (FAILED(hr)) {
    cube->Release();
    return hr;
  }
  *texture = cube;
  return D3D_OK;
}
