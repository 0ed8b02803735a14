// Turning the device's recorded fixed-function state into OpenGL state just
// before a draw (the frame-buffer states reach OpenGL when they are set).
#pragma once
#include "device_state.h"

namespace d3d9 {

// Material, lights and global ambient; false when lighting is off for this
// draw (then the vertex colour, or opaque white, is the colour). Leaves the
// modelview dirty.
bool applyLighting(DeviceState& s, bool pretransformed, bool hasDiffuse);
// The texture operations the stages' combiners compute (D3DCAPS9's
// TextureOpCaps): DISABLE to SUBTRACT.
constexpr DWORD kTextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 |
                                 D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MODULATE4X |
                                 D3DTEXOPCAPS_ADD | D3DTEXOPCAPS_ADDSIGNED | D3DTEXOPCAPS_ADDSIGNED2X |
                                 D3DTEXOPCAPS_SUBTRACT;

// Texture units and their combiners from the texture stages, up to the
// first stage whose colour operation is disabled; a stage without a texture
// runs too. Returns the number of units in use.
int applyStages(DeviceState& s);
// The projection for pre-transformed (window-space) vertices; leaves the
// transforms dirty for the next transformed draw.
void applyWindowProjection(DeviceState& s);

}  // namespace d3d9
