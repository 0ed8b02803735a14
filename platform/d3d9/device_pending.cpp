// Extra render targets, surface copies and drawing from user memory, not
// offered: each answers E_NOTIMPL and says so on stderr the first time. A
// file that implements one of these takes its definition out of here.
#include "device.h"
#include "stderr_line.h"

namespace d3d9 {
namespace {

HRESULT notOffered(std::atomic<bool>& once, const char* call) {
  platform::sayOnce(once, "d3d9: %s is not supported by this Direct3D 9 device", call);
  return E_NOTIMPL;
}

}  // namespace

HRESULT Device::CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, DWORD, BOOL, IDirect3DSurface9** surface,
                                   HANDLE*) {
  // Static storage starts the flag at false without an initialiser.
  static std::atomic<bool> once;
  // A caller that ignores the result then finds null and not a stale pointer.
  if (surface) *surface = nullptr;
  return notOffered(once, "CreateRenderTarget");
}

HRESULT Device::CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, DWORD, BOOL,
                                          IDirect3DSurface9** surface, HANDLE*) {
  static std::atomic<bool> once;
  if (surface) *surface = nullptr;
  return notOffered(once, "CreateDepthStencilSurface");
}

HRESULT Device::UpdateSurface(IDirect3DSurface9*, const RECT*, IDirect3DSurface9*, const POINT*) {
  static std::atomic<bool> once;
  return notOffered(once, "UpdateSurface");
}

HRESULT Device::SetRenderTarget(DWORD, IDirect3DSurface9*) {
  static std::atomic<bool> once;
  return notOffered(once, "SetRenderTarget");
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9*) {
  static std::atomic<bool> once;
  return notOffered(once, "SetDepthStencilSurface");
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** depthStencil) {
  static std::atomic<bool> once;
  if (depthStencil) *depthStencil = nullptr;
  return notOffered(once, "GetDepthStencilSurface");
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE, UINT, const void*, UINT) {
  static std::atomic<bool> once;
  return notOffered(once, "DrawPrimitiveUP");
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE, UINT, UINT, UINT, const void*, D3DFORMAT, const void*, UINT) {
  static std::atomic<bool> once;
  return notOffered(once, "DrawIndexedPrimitiveUP");
}

}  // namespace d3d9
