// The Direct3D object: one adapter (the OpenGL driver behind SDL), its
// capabilities, and device creation. The HAL device asks for an OpenGL 2.1
// compatibility context; the REF device takes whatever context the driver
// gives and keeps it when it still offers OpenGL 2.1.
#include "d3d9_gl_apply.h"
#include "device.h"

namespace d3d9 {
namespace {

constexpr UINT kAdapterCount = 1;
constexpr DWORD kMaxTextureSide = 8192;

// Zeroes the structure first, so a capability not set below reads as absent. GetDeviceCaps and
// fillDeviceCaps both come here, which keeps their answers the same.
void fillCaps(D3DDEVTYPE type, D3DCAPS9* caps) {
  *caps = D3DCAPS9{};
  caps->DeviceType = type;
  caps->AdapterOrdinal = 0;
  caps->PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
  caps->DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_DRAWPRIMITIVES2EX |
                  D3DDEVCAPS_TEXTUREVIDEOMEMORY;
  // Pre-transformed vertices are clipped like any others (to the viewport
  // and to 0..1 in depth).
  caps->PrimitiveMiscCaps = D3DPMISCCAPS_CLIPTLVERTS;
  caps->TextureOpCaps = kTextureOpCaps;
  caps->MaxTextureWidth = kMaxTextureSide;
  caps->MaxTextureHeight = kMaxTextureSide;
  caps->MaxTextureBlendStages = kMaxTextureStages;
  caps->MaxSimultaneousTextures = kMaxTextureStages;
  caps->MaxActiveLights = kMaxLights;
  caps->MaxStreams = 1;
  caps->MaxPrimitiveCount = 0xFFFFF;
  caps->MaxVertexIndex = 0xFFFFFF;
  caps->MaxPointSize = 1.0f;
  // Fixed function only: no shader models are offered.
  caps->VertexShaderVersion = D3DVS_VERSION(0, 0);
  caps->PixelShaderVersion = D3DPS_VERSION(0, 0);
}

// Reference-counted factory for devices. It keeps no list of the devices it makes and gives them
// no pointer to itself.
class Direct3D : public IDirect3D9 {
 public:
  HRESULT QueryInterface(REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override {
    // The result is kept in a local because m_references is gone after delete. The atomic
    // decrement lets a single caller see zero, so the object is deleted once.
    ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

  UINT GetAdapterCount() override { return kAdapterCount; }
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override {
    // The condition covers the whole && expression: either 32-bit format on adapter 0 has one
    // mode, and other combinations have none.
    return adapter == 0 && (format == D3DFMT_X8R8G8B8 || format == D3DFMT_A8R8G8B8) ? 1 : 0;
  }
  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* out) override {
    // GetAdapterModeCount does the adapter and format checks here, and GetAdapterDisplayMode below
    // refuses a null out. With one mode per format, index 0 is the sole valid one.
    if (mode != 0 || GetAdapterModeCount(adapter, format) == 0) return D3DERR_INVALIDCALL;
    return GetAdapterDisplayMode(adapter, out);
  }
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) override {
    if (adapter != 0 || !mode) return D3DERR_INVALIDCALL;
    SDL_DisplayMode desktop;
    // SDL reports success as zero. Size and refresh rate come from the desktop, but the format
    // written below is fixed, not translated from SDL's pixel format.
    if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) return D3DERR_NOTAVAILABLE;
    *mode = D3DDISPLAYMODE{UINT(desktop.w), UINT(desktop.h), UINT(desktop.refresh_rate), D3DFMT_X8R8G8B8};
    return D3D_OK;
  }
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT, D3DFORMAT backBufferFormat, BOOL) override {
    if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
    // D3DFMT_UNKNOWN passes because Direct3D 9 lets a windowed device ask for the current display
    // format that way.
    return backBufferFormat == D3DFMT_A8R8G8B8 || backBufferFormat == D3DFMT_X8R8G8B8 ||
                   backBufferFormat == D3DFMT_UNKNOWN
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
  }
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE, D3DFORMAT, DWORD, D3DRESOURCETYPE,
                            D3DFORMAT checkFormat) override {
    if (adapter != 0) return D3DERR_INVALIDCALL;
    // The answer depends on checkFormat alone; device type, adapter format, usage and resource
    // type play no part.
    switch (checkFormat) {
      case D3DFMT_A8R8G8B8:
      case D3DFMT_X8R8G8B8:
      case D3DFMT_R8G8B8:
      case D3DFMT_A8:
      case D3DFMT_A16B16G16R16F:
      case D3DFMT_D24S8:
        return D3D_OK;
      default:
        return D3DERR_NOTAVAILABLE;
    }
  }
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override {
    // The checks come before the fill, so a refused call leaves the caller's structure untouched.
    if (adapter != 0 || !caps || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
    fillCaps(type, caps);
    return D3D_OK;
  }
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
    // Checked apart from the other arguments so that *device can be nulled before they are
    // examined; the later failures then leave it null.
    if (!device) return D3DERR_INVALIDCALL;
    *device = nullptr;
    if (adapter != 0 || !parameters || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)) return D3DERR_INVALIDCALL;
    // At least one vertex processing flag has to be present.
    if (!(behaviorFlags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                           D3DCREATE_MIXED_VERTEXPROCESSING)))
      return D3DERR_INVALIDCALL;
    // The window in the parameters wins over the focus window. If both are null, create receives
    // null.
    HWND window = parameters->hDeviceWindow ? parameters->hDeviceWindow : focusWindow;
    auto* made = new Device;
    // Only the last fallback, the reference device, explains a failure.
    if (!made->create(window, type, behaviorFlags, *parameters, type == D3DDEVTYPE_REF)) {
      // A half-created device is given up through its reference count, as a working one would be,
      // and *device still holds null.
      made->Release();
      return D3DERR_NOTAVAILABLE;
    }
    *device = made;
    return D3D_OK;
  }

 private:
  // Starts at one for the pointer Direct3DCreate9 returns, so a single Release with no AddRef
  // destroys the object.
  std::atomic<ULONG> m_references{1};
};

}  // namespace

// Makes fillCaps, which is local to the unnamed namespace, reachable from other translation units.
void fillDeviceCaps(D3DDEVTYPE type, D3DCAPS9* caps) { fillCaps(type, caps); }

}  // namespace d3d9

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
  // A caller built against a different SDK version is turned away before the display is opened.
  if (sdkVersion != D3D_SDK_VERSION) return nullptr;
  if (!openDisplay()) return nullptr;  // the window layer has said there is no display
  return new d3d9::Direct3D;
}
