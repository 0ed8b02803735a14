// Resource creation, resource copies, extra render targets and drawing, not
// offered yet: each answers E_NOTIMPL. A file that implements one of these
// takes its definition out of here.
#include "device.h"

namespace d3d9 {

HRESULT Device::CreateTexture(UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture9** texture, HANDLE*) {
  if (texture) *texture = nullptr;
  return E_NOTIMPL;
}

HRESULT Device::CreateCubeTexture(UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DCubeTexture9** texture,
                                  HANDLE*) {
  if (texture) *texture = nullptr;
  return E_NOTIMPL;
}

HRESULT Device::CreateVertexBuffer(UINT, DWORD, DWORD, D3DPOOL, IDirect3DVertexBuffer9** buffer, HANDLE*) {
  if (buffer) *buffer = nullptr;
  return E_NOTIMPL;
}

HRESULT Device::CreateIndexBuffer(UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DIndexBuffer9** buffer, HANDLE*) {
  if (buffer) *buffer = nullptr;
  return E_NOTIMPL;
}

HRESULT Device::CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                                   IDirect3DSurface9** surface, HANDLE*) {
  if (surface) *surface = nullptr;
  return E_NOTIMPL;
}

HRESULT Device::CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                                          IDirect3DSurface9** surface, HANDLE*) {
  if (surface) *surface = nullptr;
  return E_NOTIMPL;
}

HRESULT Device::UpdateSurface(IDirect3DSurface9*, const RECT*, IDirect3DSurface9*, const POINT*) {
  return E_NOTIMPL;
}

HRESULT Device::UpdateTexture(IDirect3DBaseTexture9*, IDirect3DBaseTexture9*) { return E_NOTIMPL; }

HRESULT Device::ColorFill(IDirect3DSurface9*, const RECT*, D3DCOLOR) { return E_NOTIMPL; }

HRESULT Device::SetRenderTarget(DWORD, IDirect3DSurface9*) { return E_NOTIMPL; }

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9*) { return E_NOTIMPL; }

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** depthStencil) {
  if (depthStencil) *depthStencil = nullptr;
  return E_NOTIMPL;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE, UINT, UINT) { return E_NOTIMPL; }

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE, INT, UINT, UINT, UINT, UINT) { return E_NOTIMPL; }

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void*, UINT) { return E_NOTIMPL; }

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, UINT, UINT, UINT, const void*, D3DFORMAT, const void*,
                                       UINT) {
  return E_NOTIMPL;
}

}  // namespace d3d9
