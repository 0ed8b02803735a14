// Fixed-function lighting as the game uses it: a black directional light,
// no normals, black global ambient, so the material's emissive colour and
// diffuse alpha, clamped, modulate the texture.
#include "draw_fixture.h"

namespace {

using drawtest::DrawTest;
using drawtest::Near;

class LitQuad : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = light.Specular = light.Ambient = {0, 0, 0, 1};
    light.Position = {100, 100, -100};
    light.Direction = {0.57735f, -0.57735f, -0.57735f};
    device->LightEnable(0, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetLight(0, &light);
    device->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    MakeQuad(-1, -1, 1, 1);
  }

  DWORD Draw(D3DCOLORVALUE emissive, float diffuseAlpha, DWORD texel, bool blend) {
    D3DMATERIAL9 m{};
    m.Emissive = m.Ambient = emissive;
    m.Diffuse = {0, 0, 0, diffuseAlpha};
    m.Specular = {0, 0, 0, diffuseAlpha};
    device->SetMaterial(&m);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    IDirect3DTexture9* texture = MakeTexture(4, 4, [&](UINT, UINT) { return texel; });
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00000000, 1.0f, 0);
    device->BeginScene();
    device->SetTexture(0, texture);
    DrawQuad();
    device->EndScene();
    texture->Release();
    return ReadBack()[240 * kWidth + 320];
  }
};

TEST_F(LitQuad, EmissiveColourAndDiffuseAlphaReachThePixels) {
  // (255, 128, 0) at alpha 255 on a white opaque texture, no blending.
  EXPECT_TRUE(Near(Draw({1.0f, 128 / 255.0f, 0.0f, 1.0f}, 1.0f, 0xFFFFFFFF, false), 0xFFFF8000u));
  // The texture is modulated: half-grey texels halve the colour.
  EXPECT_TRUE(Near(Draw({1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 0xFF808080, false), 0xFF808080u));
  // Diffuse alpha 0.5 fades the quad over black with preset 2's factors.
  EXPECT_TRUE(Near(Draw({1.0f, 1.0f, 1.0f, 1.0f}, 0.5f, 0xFFFFFFFF, true), 0x40808080u, 3));
}

TEST_F(LitQuad, LitColourIsClampedToZeroAndOne) {
  // Values above 255 and below 0 reach the material unclamped.
  EXPECT_TRUE(Near(Draw({2.0f, -1.0f, 0.5f, 1.0f}, 3.0f, 0xFFFFFFFF, false), 0xFFFF0080u));
  EXPECT_TRUE(Near(Draw({0.2f, 0.2f, 0.2f, 1.0f}, -0.5f, 0xFFFFFFFF, false), 0x00333333u));
}

TEST_F(LitQuad, LightingOffGivesTheTextureAsItIs) {
  device->SetRenderState(D3DRS_LIGHTING, FALSE);
  EXPECT_TRUE(Near(Draw({0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0xFF4080C0, false), 0xFF4080C0u, 0));
}

}  // namespace
