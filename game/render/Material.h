// A Direct3D material whose colours are set from 0-255 values.
#pragma once
#include <d3d9.h>

#include <cstdint>

#include "RenderDevice.h"

class Material {
 public:
  // Every colour opaque white, power 0.
  void Initialize();
  void Clear();
  // Kind 0: ambient and emissive; 1: diffuse; 2: specular and power. The
  // values are divided by 255 and not clamped.
  void SetColor(uint16_t kind, int32_t r, int32_t g, int32_t b, int32_t a, float power);
  // Sets the material, then source 0 the emissive, 1 the diffuse, 2 the
  // specular material source to the material.
  void Apply(RenderDevice* device, uint16_t source);
  const D3DMATERIAL9& Get() const { return m_material; }

 private:
  D3DMATERIAL9 m_material{};
};
