/*
 * Small drawing helpers that set up material colours, build world matrices, install a flat screen
 * camera and draw one textured quad. They keep no state of their own: a caller sets the camera,
 * the world matrix and the colour on the device first, and Quad then draws with whatever is in
 * force.
 */
#include "PlayDraw.h"

namespace playdraw {

// Only slot 0 takes the colour; slots 1 and 2 are black but share the alpha.
void Paint(Material& material, RenderDevice* device, int r, int g, int b, int a) {
  material.SetColor(0, r, g, b, a, 0.0f);
  material.SetColor(1, 0, 0, 0, a, 0.0f);
  material.SetColor(2, 0, 0, 0, a, 0.0f);
  material.Apply(device, 0);
  material.Apply(device, 1);
  material.Apply(device, 2);
}

D3DXMATRIX Translation(float tx, float ty, float tz) {
  D3DXMATRIX m;
  MatrixIdentity(&m);
  // Points are row vectors here, so the shift belongs in the fourth row.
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
  // The order is scale, turn, move. Moving last keeps the shift unscaled: with sx 2 and tx 5, x =
  // 1 lands at 7 and not at 12.
  MatrixMultiply(&turned, &scale, &rotation);
  D3DXMATRIX move = Translation(tx, ty, tz);
  D3DXMATRIX world;
  MatrixMultiply(&world, &turned, &move);
  return world;
}

void ScreenCamera(RenderDevice* device, EffectSlot* effect) {
  D3DXMATRIX view;
  MatrixIdentity(&view);
  // The screen is 2 units wide, so 1 / width is half a pixel, 0.0015625 at a width of 640.
  D3DXMATRIX shift = Translation(-1.0f / device->width, -1.0f / device->height, 0.0f);
  D3DXMATRIX ortho;
  MatrixOrthoOffCenterLH(&ortho, -1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f);
  D3DXMATRIX projection;
  MatrixMultiply(&projection, &shift, &ortho);
  device->SetViewProjMatrix(effect, &view, &projection);
}

void Quad(RenderDevice* device, EffectSlot* effect, Mesh& mesh, TexMember* texture) {
  // A null texture draws nothing and leaves the device untouched.
  if (!texture) return;
  mesh.SetStream(device, 0);
  mesh.SetIndices(device, 0);
  texture->SetStage(device, effect, 0);
  mesh.Draw(device, effect, 0, 0);
}

}  // namespace playdraw
