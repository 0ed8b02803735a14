// The game's one Direct3D 9 device wrapper: creation on the game window, the
// start states, the per-frame calls, transforms and the numbered blend and
// sampler presets. A global with no constructor: every field is zero until
// the entry point fills in the window, size and windowed flag.
#pragma once
#include <windows.h>
#include <d3d9.h>

#include <cstdint>

struct ID3DXEffect;

// Handed unchanged to every drawing call; no effect is ever made, so the
// fixed-function pipeline does all the drawing.
struct EffectSlot {
  ID3DXEffect* effect;
  uint16_t value;
};

// The presets of RenderDevice::SetBlendMode.
enum BlendPreset : uint16_t {
  kBlendOpaque = 0,
  kBlendDestAlpha = 1,        // source alpha over destination alpha
  kBlendAlpha = 2,            // source alpha over inverse source alpha
  kBlendInvDestColor = 3,     // source alpha over inverse destination colour
  kBlendAlphaTested = 4,      // as kBlendAlpha, with the alpha test on
  kBlendVertexColor = 5,      // vertex colour only
  kBlendTextureModulate = 6,  // texture, modulated by a second texture
};

// The filter and address presets of RenderDevice::SetSamplerMode.
enum SamplerFilter : uint16_t {
  kFilterPoint = 0,
  kFilterLinear = 1,
  kFilterPointNoMip = 2,
};
enum SamplerAddress : uint16_t {
  kAddressWrap = 0,
  kAddressClamp = 1,
};

struct RenderDevice {
  HWND window;
  int32_t width;
  int32_t height;
  IDirect3D9* direct3d;  // only during Create
  IDirect3DDevice9* device;
  uint8_t windowed;
  uint8_t active;
  uint8_t shaderPath;

  bool Initialize();
  bool Create();
  bool Terminate();
  bool Clear();
  bool BeginScene();
  bool EndScene();
  bool Present();
  void SetWorldMatrix(EffectSlot* effect, const D3DMATRIX* world);
  void SetViewProjMatrix(EffectSlot* effect, const D3DMATRIX* view, const D3DMATRIX* projection);
  void SetZEnable(uint8_t on);
  void SetBlendMode(uint16_t preset);
  void SetSamplerMode(uint32_t stage, uint16_t filterPreset, uint16_t addressPreset);
};

extern RenderDevice g_renderDevice;
