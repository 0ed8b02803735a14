// The title and result screens on the real device: a 640 x 480 window with
// the Direct3D device, the screens' images as flat colours in a PAK archive
// built in a temporary folder, the black scene light, and read-back of the
// back buffer and of the text layers.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FilePAK.h"
#include "Light.h"
#include "Material.h"
#include "RenderDevice.h"
#include "SceneTextures.h"
#include "TexMgr.h"
#include "TextDC.h"
#include "game_scene.h"
#include "image_bytes.h"
#include "real_device.h"
#include "screens_fixture.h"

namespace screenstest {

using testkit::ColourNear;
using testkit::kPictureTolerance;
using testkit::PixelIs;
using testkit::Rgb;

inline void PutLe(std::vector<unsigned char>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A flat 24-bit BMP of 16 x 16 pixels (the decoder tells formats by content).
inline std::vector<unsigned char> FlatBmp(Rgb c) {
  const uint32_t rgb = uint32_t(c.r & 0xFF) << 16 | uint32_t(c.g & 0xFF) << 8 | uint32_t(c.b & 0xFF);
  const std::string bmp = testkit::Bmp(16, 16, std::vector<uint32_t>(16 * 16, rgb), 24);
  return std::vector<unsigned char>(bmp.begin(), bmp.end());
}

// Each image in its own colour, so a picture shows what lies where.
inline std::map<std::string, Rgb> ScreenImages() {
  std::map<std::string, Rgb> images = {
      {"white.jpg", {255, 255, 255}},     {"Logo.jpg", {0, 200, 0}},          {"titleBG.jpg", {0, 0, 120}},
      {kTitleTextTexture, {200, 0, 0}},   {"titleKEY.tga", {220, 220, 0}},    {kVersionTexture, {90, 90, 90}},
      {"endBG.jpg", {0, 100, 100}},       {"endBG2.tga", {0, 0, 0}},          {"rankTitle.tga", {150, 0, 150}},
      {"rankRanking.tga", {150, 0, 150}}, {"rankKey.tga", {60, 60, 60}},      {kRankTimeTexture, {120, 60, 0}},
      {kRankOrunaTexture, {0, 60, 120}},  {kRankMirevaTexture, {60, 0, 120}}, {"rankFace.tga", {250, 150, 150}},
      {"rankTag.tga", {40, 40, 40}},      {"rankTop10.tga", {20, 60, 20}},    {"rankYours.tga", {20, 20, 60}}};
  for (int g = 0; g < 7; ++g) {
    images[kRankSealTextures[g]] = {30 + 30 * g, 200, 30};
    images[kRankTextTextures[g]] = {200, 30, 30 + 30 * g};
  }
  return images;
}

class PictureFixture : public ::testing::Test, protected testkit::FrameChecks {
 public:
  // What a text layer holds once the surface is copied: magenta clear,
  // every other pixel opaque.
  static std::vector<uint32_t> SurfacePixels(const TextDC& surface) {
    std::vector<uint32_t> out(surface.pixels, surface.pixels + 640 * 480);
    for (uint32_t& p : out) p = p == TextDC::kBackground ? 0u : p | 0xFF000000u;
    return out;
  }

 protected:
  void SetUp() override {
    WriteImages();
    OpenDevice();
    ASSERT_TRUE(m_device.device) << "no Direct3D device";
    FilePAK archive;
    ASSERT_NO_FATAL_FAILURE(testkit::BuildAndOpenArchive(archive));
    m_textures.Initialize();
    for (const auto& image : ScreenImages())
      ASSERT_NE(m_textures.Add(&m_device, image.first.c_str(), "./DAT/", 2, 16, 16, &archive), nullptr) << image.first;
    archive.Close();
    testkit::BlackSceneLight(m_light);
    m_material.Initialize();
  }

  void TearDown() override {
    m_textures.Terminate();
    m_material.Clear();
    m_light.Clear();
    if (m_device.device) m_device.Terminate();
    testkit::CloseWindowAndClass(m_window, "SCREENSTEST");
  }

  // One frame as the scene manager draws it: the text pass before the scene,
  // then the scene under the black light; read back before presenting.
  template <typename Screen>
  void DrawFrame(Screen& screen) {
    testkit::DrawFrame(screen, m_device, m_effect, m_light, m_material);
    ReadBackBuffer();
  }

  // The back buffer's pixel (x, y), y from the top, as the last frame left it.
  Rgb Pixel(int x, int y) const { return testkit::PixelRgb(m_frame, x, y); }

  // How many pixels of the rectangle are near the colour.
  int CountNear(RECT area, Rgb colour, int tolerance = kPictureTolerance) const {
    int n = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
      for (LONG x = area.left; x < area.right; ++x) n += ColourNear(Pixel(int(x), int(y)), colour, tolerance) ? 1 : 0;
    return n;
  }

  // The text layer a screen copied its GDI text into (a system-memory
  // texture), pixel by pixel as ARGB.
  static std::vector<uint32_t> LayerPixels(TexMember& layer) {
    std::vector<uint32_t> out;
    IDirect3DTexture9* texture = layer.GetTexture();
    D3DLOCKED_RECT locked;
    if (!texture || texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK) return out;
    for (int y = 0; y < 480; ++y) {
      const uint32_t* row =
          reinterpret_cast<const uint32_t*>(static_cast<const char*>(locked.pBits) + y * locked.Pitch);
      out.insert(out.end(), row, row + 640);
    }
    texture->UnlockRect(0);
    return out;
  }

  // Pixels of a rectangle that differ between two layers.
  static int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, RECT area) {
    if (a.size() != 640u * 480u || b.size() != 640u * 480u) return -1;
    int n = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
      for (LONG x = area.left; x < area.right; ++x)
        n += a[size_t(y) * 640 + size_t(x)] != b[size_t(y) * 640 + size_t(x)];
    return n;
  }
  static int Opaque(const std::vector<uint32_t>& a, RECT area) {
    int n = 0;
    for (LONG y = area.top; y < area.bottom; ++y)
      for (LONG x = area.left; x < area.right; ++x) n += (a[size_t(y) * 640 + size_t(x)] >> 24) != 0;
    return n;
  }

  WorkingFolder m_folder;
  RenderDevice m_device = {};
  EffectSlot m_effect = {};
  Light m_light;
  Material m_material;
  TexMgr m_textures;

 private:
  // Anything but a 640 x 480 frame leaves no pixels to compare.
  void ReadBackBuffer() {
    m_frame = testkit::ReadBackBuffer(m_device.device);
    if (m_frame.width != 640 || m_frame.height != 480) m_frame = {};
  }

  void WriteImages() {
    std::string list;
    for (const auto& image : ScreenImages()) {
      WriteBytes(("DAT/" + image.first).c_str(), FlatBmp(image.second));
      list += image.first + "\n";
    }
    WriteBytes("DAT/FILES.txt", std::vector<unsigned char>(list.begin(), list.end()));
  }

  void OpenDevice() {
    m_window = testkit::OpenClientWindow("SCREENSTEST", "screens", 640, 480);
    ASSERT_NE(m_window, nullptr);
    ASSERT_TRUE(testkit::InitializeDevice(m_device, m_window));
  }

  HWND m_window = nullptr;
};

}  // namespace screenstest
