// Fixed-function lighting as the game uses it: a black directional light,
// no normals, black global ambient, so the material's emissive colour and
// diffuse alpha, clamped, modulate the texture.
#include "draw_fixture.h"

#include <functional>
#include <ostream>

namespace {

using drawtest::DrawTest;

class LitQuad : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = light.Specular = light.Ambient = {0, 0, 0, 1};
    light.Position = {100, 100, -100};
    light.Direction = {0.57735f, -0.57735f, -0.57735f};
    m_device->LightEnable(0, TRUE);
    m_device->SetRenderState(D3DRS_LIGHTING, TRUE);
    m_device->SetLight(0, &light);
    m_device->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL);
    m_device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
    m_device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_MATERIAL);
    MakeQuad(-1, -1, 1, 1);
  }

  // Draws the full-screen quad over black; the centre pixel is what the tests read.
  void Draw(D3DCOLORVALUE emissive, float diffuseAlpha, DWORD texel, bool blend) {
    D3DMATERIAL9 m{};
    m.Emissive = m.Ambient = emissive;
    m.Diffuse = {0, 0, 0, diffuseAlpha};
    m.Specular = {0, 0, 0, diffuseAlpha};
    m_device->SetMaterial(&m);
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    IDirect3DTexture9* texture = MakeTexture(4, 4, [&](UINT, UINT) { return texel; });
    DrawFrame(0x00000000, [&] {
      m_device->SetTexture(0, texture);
      DrawQuad();
    });
    texture->Release();
  }
};

TEST_F(LitQuad, EmissiveColourAndDiffuseAlphaReachThePixels) {
  // (255, 128, 0) at alpha 255 on a white opaque texture, no blending.
  Draw({1.0f, 128 / 255.0f, 0.0f, 1.0f}, 1.0f, 0xFFFFFFFF, false);
  ExpectPixel(320, 240, 0xFFFF8000u);
  // The texture is modulated: half-grey texels halve the colour.
  Draw({1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, 0xFF808080, false);
  ExpectPixel(320, 240, 0xFF808080u);
  // Diffuse alpha 0.5 fades the quad over black with preset 2's factors.
  Draw({1.0f, 1.0f, 1.0f, 1.0f}, 0.5f, 0xFFFFFFFF, true);
  ExpectPixel(320, 240, 0x40808080u, 3);
}

TEST_F(LitQuad, LitColourIsClampedToZeroAndOne) {
  // Values above 255 and below 0 reach the material unclamped.
  Draw({2.0f, -1.0f, 0.5f, 1.0f}, 3.0f, 0xFFFFFFFF, false);
  ExpectPixel(320, 240, 0xFFFF0080u);
  Draw({0.2f, 0.2f, 0.2f, 1.0f}, -0.5f, 0xFFFFFFFF, false);
  ExpectPixel(320, 240, 0x00333333u);
}

TEST_F(LitQuad, LightingOffGivesTheTextureAsItIs) {
  m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
  Draw({0.0f, 0.0f, 0.0f, 1.0f}, 0.0f, 0xFF4080C0, false);
  ExpectPixel(320, 240, 0xFF4080C0u, 0);
}

struct NormalVertex {
  float x, y, z, nx, ny, nz;
};

struct LightCase {
  const char* name;
  std::function<void(IDirect3DDevice9*)> lights;  // what the test does to the lights
  D3DVECTOR normal;
  DWORD expected;
};

void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

D3DLIGHT9 RedLight() {
  D3DLIGHT9 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = {1, 0, 0, 1};
  light.Direction = {0, 0, 1};
  return light;
}

class LightSource : public DrawTest, public ::testing::WithParamInterface<LightCase> {};

// A full-screen quad with one normal lit by the lights alone: diffuse
// material (1, 0.5, 0.25), no ambient, no emissive.
TEST_P(LightSource, LightsTheDiffuseMaterial) {
  const LightCase& c = GetParam();
  m_device->SetRenderState(D3DRS_LIGHTING, TRUE);
  D3DMATERIAL9 m{};
  m.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
  m_device->SetMaterial(&m);
  c.lights(m_device);
  const D3DVECTOR& n = c.normal;
  std::vector<NormalVertex> quad = {
      {-1, -1, 0, n.x, n.y, n.z}, {1, -1, 0, n.x, n.y, n.z}, {-1, 1, 0, n.x, n.y, n.z}, {1, 1, 0, n.x, n.y, n.z}};
  HRESULT drawn = E_FAIL;
  DrawFrame(0, [&] { drawn = DrawVertices(D3DFVF_XYZ | D3DFVF_NORMAL, D3DPT_TRIANGLESTRIP, 2, quad); });
  ASSERT_EQ(drawn, D3D_OK);
  ExpectPixel(320, 240, c.expected, 2);
}

// A light enabled before it was ever set is Direct3D's default light: white
// diffuse, directional along +z (towards a normal of -z, which faces the
// camera here).
INSTANTIATE_TEST_SUITE_P(DefaultLight, LightSource,
                         ::testing::Values(LightCase{"EnabledNeverSetFacingIt",
                                                     [](IDirect3DDevice9* d) { d->LightEnable(0, TRUE); },
                                                     {0, 0, -1},
                                                     0xFFFF8040},
                                           LightCase{"EnabledNeverSetFacingAway",
                                                     [](IDirect3DDevice9* d) { d->LightEnable(0, TRUE); },
                                                     {0, 0, 1},
                                                     0xFF000000},
                                           LightCase{"EnabledNeverSetAt60Degrees",
                                                     [](IDirect3DDevice9* d) { d->LightEnable(2, TRUE); },
                                                     {0, 0.8660254f, -0.5f},
                                                     0xFF804020},
                                           LightCase{"NeverEnabled", [](IDirect3DDevice9*) {}, {0, 0, -1}, 0xFF000000},
                                           LightCase{"SetAfterEnabling",
                                                     [](IDirect3DDevice9* d) {
                                                       D3DLIGHT9 red = RedLight();
                                                       d->LightEnable(0, TRUE);
                                                       d->SetLight(0, &red);
                                                     },
                                                     {0, 0, -1},
                                                     0xFFFF0000},
                                           LightCase{"SetLightKeepsItsPropertiesWhenEnabledAgain",
                                                     [](IDirect3DDevice9* d) {
                                                       D3DLIGHT9 red = RedLight();
                                                       d->SetLight(0, &red);
                                                       d->LightEnable(0, FALSE);
                                                       d->LightEnable(0, TRUE);
                                                     },
                                                     {0, 0, -1},
                                                     0xFFFF0000}));

TEST_F(DrawTest, LightEnableOfANeverSetLightMakesTheDefaultLight) {
  D3DLIGHT9 light{};
  EXPECT_EQ(m_device->GetLight(3, &light), D3DERR_INVALIDCALL);
  ASSERT_EQ(m_device->LightEnable(3, FALSE), D3D_OK);
  ASSERT_EQ(m_device->GetLight(3, &light), D3D_OK);
  EXPECT_EQ(light.Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(light.Diffuse.r, 1.0f);
  EXPECT_EQ(light.Diffuse.g, 1.0f);
  EXPECT_EQ(light.Diffuse.b, 1.0f);
  EXPECT_EQ(light.Diffuse.a, 0.0f);
  EXPECT_EQ(light.Direction.x, 0.0f);
  EXPECT_EQ(light.Direction.y, 0.0f);
  EXPECT_EQ(light.Direction.z, 1.0f);
  BOOL enabled = TRUE;
  m_device->GetLightEnable(3, &enabled);
  EXPECT_FALSE(enabled);
}

}  // namespace
