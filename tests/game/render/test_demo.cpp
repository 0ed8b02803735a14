// The renderer's demo picture: a textured quad, a line of text and a blended
// quad drawn the way the game draws them, read back before Present and saved
// as build/artifacts/render_demo.png.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "Light.h"
#include "Material.h"
#include "MathUtil.h"
#include "Mesh.h"
#include "TexMember.h"
#include "TexMgr.h"
#include "TextDC.h"
#include "image_bytes.h"
#include "png_file.h"
#include "render_fixture.h"
#include "temp_dir.h"

namespace {

using rendertest::RenderTest;

std::string ArtifactDir() {
  char exe[4096] = {};
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::filesystem::path build = n > 0 ? std::filesystem::path(exe).parent_path().parent_path() : ".";
  std::filesystem::path dir = build / "artifacts";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return dir.string();
}

D3DXMATRIX World(float sx, float sy, float tx, float ty) {
  D3DXMATRIX scale, move, world;
  D3DXMatrixScaling(&scale, sx, sy, 1);
  D3DXMatrixTranslation(&move, tx, ty, 0.5f);
  MatrixMultiply(&world, &scale, &move);
  return world;
}

class Demo : public RenderTest {};

TEST_F(Demo, DrawsATexturedQuadTextAndABlendedQuad) {
  // The game's own device: made and put into its start states by
  // RenderDevice, on the fixture's window.
  m_device.device->Release();
  m_device.device = nullptr;
  ASSERT_TRUE(m_device.Initialize());
  // The image: a checker of two colours, as a loose BMP.
  testkit::TempDir folder;
  ASSERT_TRUE(folder.made());
  const std::string dir = folder.dir();
  std::vector<uint32_t> checker(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) checker[y * 64 + x] = ((x / 8 + y / 8) & 1) ? 0xFFE0A030u : 0xFF3060C0u;
  ASSERT_TRUE(folder.write("checker.bmp", testkit::Bmp(64, 64, checker, 24)));
  ASSERT_TRUE(folder.write("white.bmp", testkit::Bmp(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu), 24)));
  TexMgr textures;
  textures.Initialize();
  TexMember* image = textures.Add(&m_device, "checker.bmp", dir.c_str(), 2, 64, 64, nullptr);
  TexMember* white = textures.Add(&m_device, "white.bmp", dir.c_str(), 2, 2, 2, nullptr);
  ASSERT_NE(image, nullptr);
  ASSERT_NE(white, nullptr);

  // The text pass: surface, text, copy, update.
  TexMember textCopy, textDraw;
  textCopy.Initialize();
  textDraw.Initialize();
  ASSERT_TRUE(textCopy.Create(&m_device, "demo_dc", "", 640, 480, 7, 3, 0, nullptr, 0, 0));
  ASSERT_TRUE(textDraw.Create(&m_device, "demo_draw", "", 640, 480, 5, 3, 0, nullptr, 0, 0));
  TextDC surface;
  TextDC::Create(&surface, 640, 480);
  const char line[] = "VELTRAMOS 00:01:23'456";
  TextDC::PutText(&surface, 41, 401, "Arial", line, int(sizeof line), 24, 0, 0, 0);
  TextDC::PutText(&surface, 40, 400, "Arial", line, int(sizeof line), 24, 255, 255, 255);
  textCopy.CopyFromDC(&surface);
  ASSERT_TRUE(textCopy.Update(&m_device, &textDraw));

  Light light;
  light.Initialize();
  light.SetType(1);
  for (uint16_t which = 0; which < 3; ++which) light.SetColor(which, 0, 0, 0, 255);
  light.SetDirection(100, 100, -100, -1, -1, 1);
  Material material;
  material.Initialize();
  Mesh quad;
  quad.Initialize();
  quad.Create(1);
  ASSERT_TRUE(quad.SetupQuad(&m_device, 2, 2, 0, 0, 0, 0, 0, 0));

  D3DXMATRIX view, shift, ortho, projection;
  MatrixIdentity(&view);
  D3DXMatrixTranslation(&shift, -1.0f / kWidth, -1.0f / kHeight, 0);
  MatrixOrthoOffCenterLH(&ortho, -1, 1, -1, 1, 0, 1);
  MatrixMultiply(&projection, &shift, &ortho);

  auto paint = [&](int r, int g, int b, int a) {
    material.SetColor(0, r, g, b, a, 0);
    material.SetColor(1, 0, 0, 0, a, 0);
    material.SetColor(2, 0, 0, 0, a, 0);
    for (uint16_t source = 0; source < 3; ++source) material.Apply(&m_device, source);
  };
  auto draw = [&](TexMember* texture, const D3DXMATRIX& world) {
    m_device.SetWorldMatrix(&m_effect, &world);
    quad.SetStream(&m_device, 0);
    quad.SetIndices(&m_device, 0);
    texture->SetStage(&m_device, &m_effect, 0);
    quad.Draw(&m_device, &m_effect, 0, 0);
  };

  m_device.Clear();
  m_device.BeginScene();
  light.Apply(&m_device, &m_effect, 0, 1);
  m_device.SetBlendMode(kBlendAlphaTested);
  m_device.SetViewProjMatrix(&m_effect, &view, &projection);
  m_device.SetSamplerMode(0, kFilterPointNoMip, kAddressWrap);
  paint(255, 255, 255, 255);
  draw(image, World(0.4f, 0.5f, -0.45f, 0.3f));
  // A red veil over the right half of the image, half transparent.
  m_device.SetBlendMode(kBlendAlpha);
  paint(255, 40, 40, 128);
  draw(white, World(0.3f, 0.3f, -0.2f, 0.3f));
  // The text layer over the whole screen, linear filter as the panel uses.
  m_device.SetSamplerMode(0, kFilterLinear, kAddressWrap);
  paint(255, 255, 255, 255);
  draw(&textDraw, World(1, 1, 0, 0));
  m_device.SetBlendMode(kBlendOpaque);
  m_device.EndScene();
  std::vector<DWORD> pixels = ReadBack();
  m_device.Present();

  std::string path = ArtifactDir() + "/render_demo.png";
  // The window shows no destination alpha: the picture is saved without it.
  ASSERT_TRUE(
      testkit::SavePng(testkit::Image{kWidth, kHeight, std::vector<uint32_t>(pixels.begin(), pixels.end())}, path));
  std::printf("demo picture: %s\n", path.c_str());

  // The checker's two colours, the veil's tint and the text's white appear.
  auto at = [&](int x, int y) { return pixels[size_t(y) * kWidth + x] & 0xFFFFFFu; };
  bool text = false;
  for (int y = 400; y < 424 && !text; ++y)
    for (int x = 40; x < 300 && !text; ++x) text = at(x, y) == 0xFFFFFFu;
  EXPECT_TRUE(text);
  EXPECT_EQ(at(0, 479), 0u);  // background stays black
  std::set<DWORD> checkerColours;
  for (int x = 100; x < 140; ++x) checkerColours.insert(at(x, 140));
  EXPECT_TRUE(checkerColours.count(0xE0A030u) || checkerColours.count(0x3060C0u));
  // The veil over the black background: half of (255, 40, 40).
  DWORD veiled = at(330, 168);
  EXPECT_NEAR(int((veiled >> 16) & 0xFF), 128, 3);
  EXPECT_NEAR(int(veiled & 0xFF), 20, 3);

  quad.Terminate();
  textCopy.Terminate();
  textDraw.Terminate();
  textures.Terminate();
}

}  // namespace
