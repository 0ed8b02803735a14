// Extra render targets, surface copies and drawing from user memory, not
// offered: each answers E_NOTIMPL. A file that implements one of these takes
// its definition out of here.
#include "device.h"

namespace d3d9 {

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

HRESULT Device::SetRenderTarget(DWORD, IDirect3DSurface9*) { return E_NOTIMPL; }

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9*) { return E_NOTIMPL; }

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** depthStencil) {
  if (depthStencil) *depthStencil = nullptr;
  return E_NOTIMPL;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void*, UINT) { return E_NOTIMPL; }

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, UINT, UINT, UINT, const void*, D3DFORMAT, const void*,
                                       UINT) {
  return E_NOTIMPL;
}

}  // namespace d3d9
