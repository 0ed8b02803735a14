/*
 * Creates the game's Direct3D 9 device and forwards frame, transform and state calls to it.
 * Initialize goes through Create and then sets the start states; after that a frame takes the
 * usual order of Clear, BeginScene, drawing, EndScene and Present. Apart from Terminate, the calls
 * that use the device do so without a null check, so they need a successful Create first. Render
 * and texture stage states persist in the device, so a preset changes just what it lists and
 * inherits the rest.
 */
#include "RenderDevice.h"

RenderDevice g_renderDevice;

namespace {

constexpr DWORD kAlphaReference = 8;

}  // namespace

bool RenderDevice::Create() {
  direct3d = Direct3DCreate9(D3D_SDK_VERSION);
  if (!direct3d) return false;

  // Zeroed first, so if the query fails the tests below come out as software vertex processing and
  // no shader path.
  D3DCAPS9 caps{};
  direct3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps);
  DWORD behavior = (caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                                                   : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  shaderPath = caps.VertexShaderVersion >= D3DVS_VERSION(1, 0) && caps.PixelShaderVersion >= D3DPS_VERSION(1, 0);

  D3DPRESENT_PARAMETERS parameters{};
  // Zero makes a windowed back buffer take the client size of the window, which with a null
  // hDeviceWindow is the focus window passed to CreateDevice.
  parameters.BackBufferWidth = 0;
  parameters.BackBufferHeight = 0;
  parameters.BackBufferFormat = D3DFMT_A8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.MultiSampleType = D3DMULTISAMPLE_NONE;
  parameters.MultiSampleQuality = 0;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = nullptr;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  // The stencil bits let Clear include D3DCLEAR_STENCIL, which fails on a depth buffer that has
  // none.
  parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  parameters.Flags = 0;
  parameters.FullScreen_RefreshRateInHz = 0;
  parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

  HRESULT result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, behavior, &parameters, &device);
  if (FAILED(result))
    result = direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, window, behavior, &parameters, &device);
  // The device holds its own reference to the Direct3D object, so this one can go on success and
  // failure alike.
  direct3d->Release();
  direct3d = nullptr;
  if (FAILED(result)) {
    device = nullptr;
    return false;
  }
  active = 1;
  return true;
}

bool RenderDevice::Initialize() {
  if (!Create()) return false;
  device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
  for (uint32_t stage = 0; stage < 4; ++stage) SetSamplerMode(stage, kFilterPoint, kAddressWrap);
  return true;
}

bool RenderDevice::Terminate() {
  // Cleared even when there is no device; a second call then returns false.
  active = 0;
  if (!device) return false;
  device->Release();
  device = nullptr;
  return true;
}

bool RenderDevice::Clear() {
  return SUCCEEDED(
      device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0x00000000, 1.0f, 0));
}

bool RenderDevice::BeginScene() { return SUCCEEDED(device->BeginScene()); }

bool RenderDevice::EndScene() { return SUCCEEDED(device->EndScene()); }

bool RenderDevice::Present() {
  if (SUCCEEDED(device->Present(nullptr, nullptr, nullptr, nullptr))) return true;
  // A lost device shows up here as a failed Present. The flag stays 0 until something sets it
  // again, as Create does.
  active = 0;
  return false;
}

void RenderDevice::SetWorldMatrix(EffectSlot*, const D3DMATRIX* world) { device->SetTransform(D3DTS_WORLD, world); }

void RenderDevice::SetViewProjMatrix(EffectSlot*, const D3DMATRIX* view, const D3DMATRIX* projection) {
  device->SetTransform(D3DTS_VIEW, view);
  device->SetTransform(D3DTS_PROJECTION, projection);
}

// The byte goes through as a D3DZBUFFERTYPE: 0 is off, 1 is on, and 2 would ask for w-buffering.
void RenderDevice::SetZEnable(uint8_t on) { device->SetRenderState(D3DRS_ZENABLE, on); }

void RenderDevice::SetBlendMode(uint16_t preset) {
  IDirect3DDevice9* d = device;
  switch (preset) {
    case kBlendOpaque:
      // No other preset turns the alpha test off, so after kBlendAlphaTested it stays on until
      // this one is set.
      d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
      break;
    case kBlendDestAlpha:
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
      break;
    case kBlendAlpha:
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      break;
    case kBlendInvDestColor:
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVDESTCOLOR);
      break;
    case kBlendAlphaTested:
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      d->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
      // The reference is on the 0 to 255 scale: with D3DCMP_GREATEREQUAL an alpha of 8 passes,
      // while 7 is discarded and writes neither colour nor depth.
      d->SetRenderState(D3DRS_ALPHAREF, kAlphaReference);
      d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
      break;
    case kBlendVertexColor:
      d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
      d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
      // These stage 0 operations outlast the preset; SetSamplerMode on stage 0 with a valid filter
      // puts the modulate operations back.
      d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
      break;
    case kBlendTextureModulate:
      // Blend enable and factors are left alone, so this preset works on top of the blend mode
      // already set.
      d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
      d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
      d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
      break;
    default:
      break;
  }
}

void RenderDevice::SetSamplerMode(uint32_t stage, uint16_t filterPreset, uint16_t addressPreset) {
  IDirect3DDevice9* d = device;
  // The two presets are checked separately, so an out-of-range value leaves its own half of the
  // stage as it was and the other half still applies.
  if (filterPreset <= kFilterPointNoMip) {
    d->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    static const DWORD kFilters[3][3] = {
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
        {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
        {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE},
    };
    d->SetSamplerState(stage, D3DSAMP_MINFILTER, kFilters[filterPreset][0]);
    d->SetSamplerState(stage, D3DSAMP_MAGFILTER, kFilters[filterPreset][1]);
    d->SetSamplerState(stage, D3DSAMP_MIPFILTER, kFilters[filterPreset][2]);
  }
  if (addressPreset <= kAddressClamp) {
    DWORD mode = addressPreset == kAddressWrap ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP;
    d->SetSamplerState(stage, D3DSAMP_ADDRESSU, mode);
    d->SetSamplerState(stage, D3DSAMP_ADDRESSV, mode);
  }
}
