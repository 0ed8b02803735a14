// Drawing steps shared by the play objects and the title and result screens:
// all of them draw textured quads tinted and faded through a material under
// the black scene light.
#pragma once
#include <d3dx9.h>
#include <windows.h>

#include "Material.h"
#include "MathUtil.h"
#include "Mesh.h"
#include "RenderDevice.h"
#include "TexMember.h"

namespace drawsteps {

// Ambient and emissive (r, g, b, a), diffuse and specular (0, 0, 0, a), power
// 0, applied for the emissive, diffuse and specular sources.
void Paint(Material* material, RenderDevice* device, int r, int g, int b, int a);
// Every colour (r, g, b, a), applied the same way.
void PaintAll(Material* material, RenderDevice* device, int r, int g, int b, int a);

// Scale, then rotation about z (radians), then translation, row-vector order.
D3DXMATRIX World(float sx, float sy, float sz, float angleZ, float tx, float ty, float tz);
D3DXMATRIX Translation(float tx, float ty, float tz);

// The screen-space camera: identity view, and the unit orthographic projection
// shifted by half a pixel so a 2 x 2 quad covers the screen exactly.
void ScreenCamera(RenderDevice* device, EffectSlot* effect);

// Builds the screens' quad: one part, 2 x 2, centred on the origin.
void MakeQuad(Mesh* quad, RenderDevice* device);
// Binds the quad's stream and indices for the draws that follow.
void BindQuad(Mesh* quad, RenderDevice* device);

// Binds the quad's stream and indices and the texture, then draws part 0. A
// texture the archive did not provide draws nothing.
void Quad(RenderDevice* device, EffectSlot* effect, Mesh* mesh, TexMember* texture);

// On a bound quad: scaled by (sx, sy) and moved to (tx, ty, tz), the texture
// on stage 0. A texture that was not loaded draws nothing.
void Element(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture, float sx, float sy, float tx,
             float ty, float tz);
// The same over the whole screen (identity world).
void FullScreen(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture);

}  // namespace drawsteps
