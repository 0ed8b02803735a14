// The Direct3D 9 device over an OpenGL 2.1 context. Its methods are spread
// over the device_*.cpp files by concern; those not offered yet live in
// device_pending.cpp and answer E_NOTIMPL.
#pragma once
#include "device_state.h"

#include <atomic>

namespace d3d9 {

// One object owns the state that the setters record and the draw-time functions read.
// `applyLighting`, `applyStages` and `applyWindowProjection` all take that same `DeviceState`, so
// a value set here may reach OpenGL only at the next draw.
class Device : public IDirect3DDevice9 {
 public:
  // Construction can report no failure, so the context and the back buffer are left to `create`,
  // whose result must be checked.
  Device() = default;
  // Makes the GL context and the back buffer on the window; false with the
  // reason on stderr when reportFailure is set.
  bool create(HWND window, D3DDEVTYPE type, DWORD behaviorFlags, const D3DPRESENT_PARAMETERS& parameters,
              bool reportFailure);
  // Hands out the live state, not a copy: a write through it skips the setters. The reference is
  // good only while the device lives.
  DeviceState& state() { return m_state; }

  // IUnknown
  HRESULT QueryInterface(REFIID riid, void** object) override;
  // Every `Resource` made with a device calls this in its constructor, so the count covers
  // resources as well as callers. One owner and two live textures make 3.
  ULONG AddRef() override;
  // The last call may come from a resource: `Resource::Release` deletes itself first and releases
  // the device afterwards, so the OpenGL context is still there while a texture is destroyed.
  ULONG Release() override;

  // device_core.cpp
  HRESULT TestCooperativeLevel() override;
  UINT GetAvailableTextureMem() override;
  HRESULT GetDirect3D(IDirect3D9** direct3d) override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                  const _RGNDATA* dirtyRegion) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;

  // device_surfaces.cpp
  HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** backBuffer) override;
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DSurface9** surface, HANDLE* sharedHandle) override;
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* destination) override;
  HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) override;

  // device_states.cpp
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  // `applyStages` stops at the first stage whose colour operation is DISABLE; later stages have no
  // effect, whatever they hold.
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
  // Direct3D keeps these values per stage, OpenGL 2.1 per texture object, so `ApplySampler` writes
  // them to the bound texture at each draw.
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  // Direct3D's row-vector matrices have the same memory layout as OpenGL's column-vector ones, so
  // they load without a transpose, as `applyLighting` does with the view.
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL9* material) override;
  HRESULT GetMaterial(D3DMATERIAL9* material) override;
  // `applyLighting` converts the light when drawing. A spot's Phi is the full cone angle in
  // radians and OpenGL wants half of it in degrees: 1.5708 becomes a cutoff of 45.
  HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT9* light) override;
  // The flag alone does not light anything: `applyLighting` also needs a type from POINT to
  // DIRECTIONAL in that slot.
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
  // A binding holds no reference. `Resource::Release` therefore calls `unbindResource` before
  // deleting, or a stage would keep a dangling pointer.
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT SetFVF(DWORD fvf) override;
  HRESULT GetFVF(DWORD* fvf) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* data, UINT offset, UINT stride) override;
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer9** data, UINT* offset, UINT* stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer9* indexData) override;
  HRESULT GetIndices(IDirect3DIndexBuffer9** indexData) override;

  // d3d9_device_resources.cpp: buffers, textures, UpdateTexture and ColorFill.
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture9** texture, HANDLE* sharedHandle) override;
  HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DCubeTexture9** texture, HANDLE* sharedHandle) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                             HANDLE* sharedHandle) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                            HANDLE* sharedHandle) override;
  // Copying starts at the source level that matches the destination's size: from 256x256 to 64x64
  // it starts at source level 2 (256, 128, 64).
  HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) override;
  HRESULT ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color) override;

  // d3d9_draw.cpp: drawing from the bound buffers.
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  // `primitiveCount` counts primitives, not indices: 2 triangles read 6 indices as a list but 4 as
  // a strip. `baseVertexIndex` is added to each index and may be negative.
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                               UINT startIndex, UINT primitiveCount) override;

  // device_pending.cpp: extra render targets, surface copies and drawing from
  // user memory, not offered (E_NOTIMPL).
  HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                             DWORD multisampleQuality, BOOL lockable, IDirect3DSurface9** surface,
                             HANDLE* sharedHandle) override;
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample,
                                    DWORD multisampleQuality, BOOL discard, IDirect3DSurface9** surface,
                                    HANDLE* sharedHandle) override;
  HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* destination,
                        const POINT* destPoint) override;
  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* renderTarget) override;
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* depthStencil) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** depthStencil) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                          UINT vertexStride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT numVertices, UINT primitiveCount,
                                 const void* indexData, D3DFORMAT indexFormat, const void* vertexData,
                                 UINT vertexStride) override;

 private:
  // Private, so a device cannot live on the stack or be deleted from outside; its lifetime runs
  // through the reference count.
  ~Device() override;
  // Zero is not a neutral start: DISABLE is 1, so a zeroed colour operation would not end the loop
  // in `applyStages`, and `Resolve` would report it as unsupported.
  void setDefaultStates();
  void applyRenderState(D3DRENDERSTATETYPE state, DWORD value);
  bool makeBackBuffer(bool reportFailure);

  // Each `TextureStore` is given a pointer to the device's state, so its address must stay fixed
  // while textures exist.
  DeviceState m_state;
  // Starts at 1 for the creator, who must release it.
  std::atomic<ULONG> m_references{1};
};

}  // namespace d3d9
