// Drawing steps of the title and result screens: textured screen-space
// quads coloured and faded through the scene material under the black
// scene light.
#pragma once
#include <d3dx9.h>

#include "Material.h"
#include "Mesh.h"
#include "RenderDevice.h"
#include "TexMember.h"

namespace screendraw {

// Ambient and emissive (r, g, b, a), diffuse and specular (0, 0, 0, a),
// power 0, applied for all three sources.
void Paint(Material* material, RenderDevice* device, int r, int g, int b, int a);
// Every colour (r, g, b, a).
void PaintAll(Material* material, RenderDevice* device, int r, int g, int b, int a);

// Identity view; the unit orthographic projection after a half-pixel shift,
// so a 2 x 2 quad centred on the origin covers the screen.
void Camera(RenderDevice* device, EffectSlot* effect);

// Builds the screens' quad: one part, 2 x 2, centred on the origin.
void MakeQuad(Mesh* quad, RenderDevice* device);
// Binds the quad's stream and indices for the draws that follow.
void BindQuad(Mesh* quad, RenderDevice* device);

// The quad scaled by (sx, sy) and moved to (tx, ty, tz) with the texture on
// stage 0. A texture that was not loaded draws nothing.
void Element(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture, float sx, float sy,
             float tx, float ty, float tz);
// The same over the whole screen (identity world).
void FullScreen(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture);

}  // namespace screendraw
