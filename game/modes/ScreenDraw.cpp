/*
 * Draws flat pictures by scaling and moving one shared quad. A caller sets the camera, binds the
 * quad and paints a colour, then draws any number of elements, which reuse all three.
 */
#include "ScreenDraw.h"

#include "MathUtil.h"
#include "PlayDraw.h"

namespace screendraw {

namespace {

void Apply(Material* material, RenderDevice* device) {
  material->Apply(device, 0);
  material->Apply(device, 1);
  material->Apply(device, 2);
}

// Without a texture nothing is drawn. The quad must already be bound, as this does not do it.
void DrawBound(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture, const D3DXMATRIX& world) {
  if (!texture) return;
  device->SetWorldMatrix(effect, &world);
  texture->SetStage(device, effect, 0);
  quad->Draw(device, effect, 0, 0);
}

}  // namespace

void Paint(Material* material, RenderDevice* device, int r, int g, int b, int a) {
  playdraw::Paint(*material, device, r, g, b, a);
}

// Gives all three colour kinds the same value before applying them, so none keeps an earlier
// colour.
void PaintAll(Material* material, RenderDevice* device, int r, int g, int b, int a) {
  for (uint16_t kind = 0; kind < 3; ++kind) material->SetColor(kind, r, g, b, a, 0.0f);
  Apply(material, device);
}

void Camera(RenderDevice* device, EffectSlot* effect) { playdraw::ScreenCamera(device, effect); }

// Two units wide and high, so the identity matrix of FullScreen covers the view.
void MakeQuad(Mesh* quad, RenderDevice* device) {
  quad->Create(1);
  quad->SetupQuad(device, 2, 2, 0.0f, 0.0f, 0, 0, 0, 0);
}

void BindQuad(Mesh* quad, RenderDevice* device) {
  quad->SetStream(device, 0);
  quad->SetIndices(device, 0);
}

void Element(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture, float sx, float sy,
             float tx, float ty, float tz) {
  D3DXMATRIX world;
  MatrixIdentity(&world);
  world._11 = sx;
  world._22 = sy;
  world._41 = tx;
  world._42 = ty;
  world._43 = tz;
  DrawBound(device, effect, quad, texture, world);
}

void FullScreen(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture) {
  D3DXMATRIX world;
  MatrixIdentity(&world);
  DrawBound(device, effect, quad, texture, world);
}

}  // namespace screendraw
