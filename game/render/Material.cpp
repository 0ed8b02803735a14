/*
 * Holds a Direct3D material whose colours are changed in memory and take effect on the device only
 * through Apply.
 */
#include "Material.h"

#include "RenderAccess.h"

namespace {
D3DCOLORVALUE ColourOf(int32_t r, int32_t g, int32_t b, int32_t a) {
  return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}
}  // namespace

void Material::Initialize() {
  D3DCOLORVALUE white = {1, 1, 1, 1};
  m_material.Diffuse = m_material.Ambient = m_material.Specular = m_material.Emissive = white;
  m_material.Power = 0;
}

void Material::Clear() { m_material = D3DMATERIAL9{}; }

void Material::SetColor(uint16_t kind, int32_t r, int32_t g, int32_t b, int32_t a, float power) {
  switch (kind) {
    case 0:
      // The power argument is ignored here and for kind 1; only the specular case stores it.
      m_material.Ambient = m_material.Emissive = ColourOf(r, g, b, a);
      break;
    case 1:
      m_material.Diffuse = ColourOf(r, g, b, a);
      break;
    case 2:
      m_material.Specular = ColourOf(r, g, b, a);
      m_material.Power = power;
      break;
    default:
      break;
  }
}

void Material::Apply(RenderDevice* device, uint16_t source) {
  IDirect3DDevice9* d3d = D3DDeviceOf(device);
  if (!d3d) return;
  d3d->SetMaterial(&m_material);
  static const D3DRENDERSTATETYPE kSources[3] = {D3DRS_EMISSIVEMATERIALSOURCE, D3DRS_DIFFUSEMATERIALSOURCE,
                                                 D3DRS_SPECULARMATERIALSOURCE};
  // Each call switches one source, so a caller that wants all three from the material calls Apply
  // three times. A source above 2 still sets the material.
  if (source < 3) d3d->SetRenderState(kSources[source], D3DMCS_MATERIAL);
}
