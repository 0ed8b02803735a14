/*
 * Keeps a Direct3D light description that the setters fill from the game's own numbers. Nothing
 * reaches the device until Apply, so a change made after it needs another Apply.
 */
#include "Light.h"

#include <d3dx9math.h>

#include "RenderAccess.h"

void Light::Initialize() {
  m_light = D3DLIGHT9{};
  m_light.Type = D3DLIGHT_DIRECTIONAL;
  m_kind = 1;
  m_light.Diffuse = {1, 1, 1, 0};
  m_light.Direction = {1, -1, 1};
}

// The type becomes 0, which is no valid D3DLIGHTTYPE, so SetType has to follow before the light is
// applied.
void Light::Clear() { m_light = D3DLIGHT9{}; }

void Light::SetType(uint16_t kind) {
  m_kind = kind;
  static const D3DLIGHTTYPE kTypes[3] = {D3DLIGHT_POINT, D3DLIGHT_DIRECTIONAL, D3DLIGHT_SPOT};
  if (kind < 3) m_light.Type = kTypes[kind];
}

void Light::SetColor(uint16_t which, int32_t r, int32_t g, int32_t b, int32_t a) {
  D3DCOLORVALUE c = {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
  switch (which) {
    case 0:
      m_light.Ambient = c;
      break;
    case 1:
      m_light.Diffuse = c;
      break;
    case 2:
      m_light.Specular = c;
      break;
    default:
      break;
  }
}

void Light::SetDirection(float px, float py, float pz, const D3DVECTOR* direction) {
  m_light.Position = {px, py, pz};
  if (!direction) return;
  D3DXVECTOR3 in(*direction), n;
  D3DXVec3Normalize(&n, &in);
  // For example (3, 0, 4) is stored as (-0.6, 0, -0.8).
  m_light.Direction = {-n.x, n.y, -n.z};
}

void Light::SetDirection(float px, float py, float pz, float dx, float dy, float dz) {
  D3DVECTOR direction = {dx, dy, dz};
  SetDirection(px, py, pz, &direction);
}

void Light::Apply(RenderDevice* device, EffectSlot*, uint32_t index, uint8_t enable) {
  IDirect3DDevice9* d3d = D3DDeviceOf(device);
  if (!d3d) return;
  d3d->LightEnable(index, enable);
  // This state is device-wide: disabling one index turns lighting off for the other lights too.
  d3d->SetRenderState(D3DRS_LIGHTING, enable);
  if (enable) d3d->SetLight(index, &m_light);
}
