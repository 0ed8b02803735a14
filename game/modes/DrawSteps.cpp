/*
 * Turns positions, sizes and colours into the device state that a textured quad needs, and draws
 * the quad. The draw functions set neither colours nor camera, so a caller runs Paint or PaintAll
 * and ScreenCamera (or its own camera) first. Element and FullScreen also expect BindQuad to have
 * been called, while Quad binds for itself but leaves the world matrix to its caller.
 */
#include "DrawSteps.h"

namespace drawsteps {

namespace {

void Apply(Material* material, RenderDevice* device) {
  material->Apply(device, 0);
  material->Apply(device, 1);
  material->Apply(device, 2);
}

void DrawBound(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture, const D3DXMATRIX& world) {
  // Tested before the device is touched, so a missing texture also leaves the previous world
  // matrix in place.
  if (!texture) return;
  device->SetWorldMatrix(effect, &world);
  texture->SetStage(device, effect, 0);
  quad->Draw(device, effect, 0, 0);
}

}  // namespace

void Paint(Material* material, RenderDevice* device, int r, int g, int b, int a) {
  material->SetColor(0, r, g, b, a, 0.0f);
  material->SetColor(1, 0, 0, 0, a, 0.0f);
  material->SetColor(2, 0, 0, 0, a, 0.0f);
  Apply(material, device);
}

void PaintAll(Material* material, RenderDevice* device, int r, int g, int b, int a) {
  for (WORD kind = 0; kind < 3; ++kind) material->SetColor(kind, r, g, b, a, 0.0f);
  Apply(material, device);
}

D3DXMATRIX Translation(float tx, float ty, float tz) {
  D3DXMATRIX m;
  MatrixIdentity(&m);
  m._41 = tx;
  m._42 = ty;
  m._43 = tz;
  return m;
}

D3DXMATRIX World(float sx, float sy, float sz, float angleZ, float tx, float ty, float tz) {
  D3DXMATRIX scale;
  MatrixIdentity(&scale);
  scale._11 = sx;
  scale._22 = sy;
  scale._33 = sz;
  D3DXMATRIX rotation;
  MatrixRotationZ(&rotation, angleZ);
  D3DXMATRIX turned;
  // Scaling comes first so that it works along the quad's own axes; after the rotation, unequal
  // factors would shear a turned quad.
  MatrixMultiply(&turned, &scale, &rotation);
  D3DXMATRIX move = Translation(tx, ty, tz);
  D3DXMATRIX world;
  MatrixMultiply(&world, &turned, &move);
  return world;
}

void ScreenCamera(RenderDevice* device, EffectSlot* effect) {
  D3DXMATRIX view;
  MatrixIdentity(&view);
  // The projected range -1 to 1 is 2 units wide, so half a pixel is 1 / width: 0.0015625 at 640
  // pixels.
  D3DXMATRIX shift = Translation(-1.0f / device->width, -1.0f / device->height, 0.0f);
  D3DXMATRIX ortho;
  MatrixOrthoOffCenterLH(&ortho, -1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f);
  D3DXMATRIX projection;
  MatrixMultiply(&projection, &shift, &ortho);
  device->SetViewProjMatrix(effect, &view, &projection);
}

void MakeQuad(Mesh* quad, RenderDevice* device) {
  quad->Create(1);
  quad->SetupQuad(device, 2, 2, 0.0f, 0.0f, 0, 0, 0, 0);
}

void BindQuad(Mesh* quad, RenderDevice* device) {
  quad->SetStream(device, 0);
  quad->SetIndices(device, 0);
}

void Quad(RenderDevice* device, EffectSlot* effect, Mesh* mesh, TexMember* texture) {
  if (!texture) return;
  BindQuad(mesh, device);
  texture->SetStage(device, effect, 0);
  mesh->Draw(device, effect, 0, 0);
}

void Element(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture, float sx, float sy, float tx,
             float ty, float tz) {
  D3DXMATRIX world = Translation(tx, ty, tz);
  // Without a rotation the factors can go straight on the diagonal, which equals World with angle
  // 0 and a z scale of 1.
  world._11 = sx;
  world._22 = sy;
  DrawBound(device, effect, quad, texture, world);
}

void FullScreen(RenderDevice* device, EffectSlot* effect, Mesh* quad, TexMember* texture) {
  D3DXMATRIX world;
  MatrixIdentity(&world);
  DrawBound(device, effect, quad, texture, world);
}

}  // namespace drawsteps
