// One Direct3D light, with the light kind the game names it by.
#pragma once
#include <d3d9.h>

#include <cstdint>

#include "RenderDevice.h"

class Light {
 public:
  // A white directional light along (1, -1, 1), not normalised.
  void Initialize();
  // The Direct3D light all zero; the kind stays.
  void Clear();
  // 0 point, 1 directional, 2 spot; another kind is stored, the type stays.
  void SetType(uint16_t kind);
  // Which 0 ambient, 1 diffuse, 2 specular; values divided by 255.
  void SetColor(uint16_t which, int32_t r, int32_t g, int32_t b, int32_t a);
  // The direction, when given, is normalised and stored with x and z negated.
  void SetDirection(float px, float py, float pz, const D3DVECTOR* direction);
  void SetDirection(float px, float py, float pz, float dx, float dy, float dz);
  void Apply(RenderDevice* device, EffectSlot* effect, uint32_t index, uint8_t enable);

  const D3DLIGHT9& Get() const { return m_light; }
  uint16_t GetKind() const { return m_kind; }

 private:
  D3DLIGHT9 m_light{};
  uint16_t m_kind = 0;
};
