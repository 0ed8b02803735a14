// The device's resource methods: buffers, textures, UpdateTexture and
// ColorFill, over the resources of d3d9_buffers and d3d9_textures.
#include "d3d9_buffers.h"
#include "d3d9_textures.h"
#include "device.h"

namespace d3d9 {

// The device passes itself along as the owner argument of the new resource. The shared-handle
// parameter is unnamed and has no effect on the result.
HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9** texture, HANDLE*) {
  return createTexture(this, width, height, levels, usage, format, pool, texture);
}

HRESULT Device::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DCubeTexture9** texture, HANDLE*) {
  return createCubeTexture(this, edgeLength, levels, usage, format, pool, texture);
}

// Argument checks and the clearing of the output pointer happen in createVertexBuffer, so its
// result is returned unchanged.
HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                                   HANDLE*) {
  return createVertexBuffer(this, length, usage, fvf, pool, buffer);
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** buffer, HANDLE*) {
  return createIndexBuffer(this, length, usage, format, pool, buffer);
}

// No device state is read or changed here: the copy depends on the two textures alone.
HRESULT Device::UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) {
  return updateTexture(source, destination);
}

// The fill likewise bypasses the recorded render state, using just the surface, rectangle and
// colour given.
HRESULT Device::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) {
  return colorFill(surface, rect, color);
}

}  // namespace d3d9
