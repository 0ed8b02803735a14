// A whole play mode on real parts: a 640 x 480 window with the Direct3D
// device, a texture manager filled from a PAK archive built in a temporary
// folder (flat-coloured images under the game's names, a chosen timeline),
// WAV files for every sound id, the black scene light, and a controlled
// wall clock.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FilePAK.h"
#include "audio_files.h"
#include "Light.h"
#include "Material.h"
#include "PlayMode.h"
#include "RenderDevice.h"
#include "ScriptEntry.h"
#include "Sound.h"
#include "TexMgr.h"
#include "game_scene.h"
#include "image_bytes.h"
#include "real_device.h"
#include "sound_environment.h"
#include "temp_dir.h"
#include "test_clock.h"

namespace playtest {

using testkit::kTick;
using testkit::kTickMs;
using testkit::Rgb;
using testkit::TestClock;

// The colour each image is painted in, so a picture shows who is where.
const Rgb kStageColour = {0, 0, 255};
const Rgb kPanelColour = {255, 0, 0};
const Rgb kOrunaColour = {0, 255, 0};
const Rgb kKnifeColour = {255, 255, 0};
const Rgb kMirevaColour = {255, 128, 0};
const Rgb kStockColour = {255, 255, 255};

inline void PutLe(std::vector<unsigned char>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A flat 24-bit BMP of 16 x 16 pixels.
inline std::vector<unsigned char> FlatBmp(Rgb c) {
  const std::string bmp =
      testkit::Bmp(16, 16, std::vector<uint32_t>(16 * 16, uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b), 24);
  return std::vector<unsigned char>(bmp.begin(), bmp.end());
}

// A mono 16-bit PCM WAV of a quiet tone, its length in tenths of a second.
inline std::vector<unsigned char> ToneWav(int tenths) {
  const int rate = 22050;
  std::vector<float> square(size_t(rate * tenths / 10));
  for (size_t i = 0; i < square.size(); ++i) square[i] = ((i / 25) % 2 ? 400.0f : -400.0f) / 32767.0f;
  return testkit::WavBytes(square, rate);
}

inline std::vector<unsigned char> ScriptBytes(const std::vector<ScriptEntry>& entries) {
  std::vector<unsigned char> out;
  PutLe(out, static_cast<uint32_t>(entries.size()), 4);
  for (const ScriptEntry& e : entries) {
    uint32_t a, b;
    memcpy(&a, &e.mirevaSpeed, 4);
    memcpy(&b, &e.knifeSpeed, 4);
    PutLe(out, e.seconds, 4);
    PutLe(out, a, 4);
    PutLe(out, b, 4);
  }
  return out;
}

struct Image {
  std::string name;
  Rgb colour;
};

inline std::vector<Image> PlayImages() {
  std::vector<Image> images = {
      {"white.jpg", {255, 255, 255}}, {"eff_1.bmp", {90, 90, 90}},      {"eff_2.bmp", {90, 90, 90}},
      {"Magic.bmp", {128, 0, 128}},   {"Knife_r.bmp", kKnifeColour},    {"Knife_g.bmp", kKnifeColour},
      {"Knife_b.bmp", kKnifeColour},  {"Knife_a.bmp", {255, 255, 255}}, {"interface.jpg", kPanelColour},
      {"stage.jpg", kStageColour},    {"tokei_bg1.bmp", {0, 255, 255}}, {"tokei_bg2.bmp", {0, 255, 255}}};
  for (int i = 1; i <= 3; ++i) images.push_back({"stock" + std::to_string(i) + ".bmp", kStockColour});
  for (int i = 1; i <= 12; ++i) {
    images.push_back({"oruna1_" + std::to_string(i) + ".bmp", kOrunaColour});
    images.push_back({"Mireva_1_" + std::to_string(i) + ".bmp", kMirevaColour});
  }
  return images;
}

class PlayFixture : public ::testing::Test, protected testkit::FrameChecks {
 protected:
  // The timeline the run plays; a knife speed of 0 throws nothing.
  virtual std::vector<ScriptEntry> Timeline() const { return {{0, 2.0f, 0.0f}}; }

  void SetUp() override {
    m_workspace.emplace("veltramos-play");
    ASSERT_TRUE(m_workspace->entered());
    WriteData();
    OpenDevice();
    ASSERT_TRUE(m_device.device) << "no Direct3D device";
    LoadPlay();
  }

  void TearDown() override {
    m_play.Release();
    m_textures.Terminate();
    m_material.Clear();
    m_light.Clear();
    if (m_device.device) m_device.Terminate();
    testkit::CloseWindowAndClass(m_window, "PLAYTEST");
    m_workspace.reset();
  }

  // Runs n ticks of 16 ms of wall clock each, as the scene manager does.
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      m_clock.Advance(kTickMs);
      m_play.Update(&m_device, kTick);
    }
  }
  // Starts a run as the scene manager does when the title is done, and
  // plays its fade-in to the end (51 ticks).
  void StartRun() {
    m_play.Reset();
    m_play.state = PlayMode::kFadeIn;
    Ticks(51);
  }

  // One drawn frame as the scene manager draws it: the text pass before the
  // scene, then the scene under the black light. The picture is read back
  // before presenting.
  void DrawFrame() {
    testkit::DrawFrame(m_play, m_device, m_effect, m_light, m_material);
    ReadBack();
  }

  // A pixel of the last drawn frame, y from the top.
  Rgb Pixel(int x, int y) const { return testkit::PixelRgb(m_frame, x, y); }

  TestClock m_clock;
  RenderDevice m_device = {};
  EffectSlot m_effect = {};
  Light m_light;
  Material m_material;
  TexMgr m_textures;
  PlayMode m_play;

 private:
  void ReadBack() {
    m_frame = testkit::ReadBackBuffer(m_device.device);
    EXPECT_EQ(m_frame.width, 640u);
    EXPECT_EQ(m_frame.height, 480u);
  }

  void Write(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }

  void WriteData() {
    ASSERT_EQ(system("mkdir -p DAT SND"), 0);
    std::string list;
    for (const Image& image : PlayImages()) {
      Write("DAT/" + image.name, FlatBmp(image.colour));
      list += image.name + "\n";
    }
    Write("DAT/script.lsf", ScriptBytes(Timeline()));
    list += "script.lsf\n";
    Write("DAT/FILES.txt", std::vector<unsigned char>(list.begin(), list.end()));
    for (int id = 1; id <= 8; ++id) Write("SND/SE0" + std::to_string(id) + ".wav", ToneWav(2));
    // Music loops of different lengths, so a test can tell them apart.
    Write("SND/MAIN.wav", ToneWav(10));
    Write("SND/SPELL.wav", ToneWav(20));
  }

  void OpenDevice() {
    m_window = testkit::OpenClientWindow("PLAYTEST", "play", 640, 480);
    ASSERT_NE(m_window, nullptr);
    ASSERT_TRUE(testkit::InitializeDevice(m_device, m_window));
  }

  void LoadPlay() {
    FilePAK archive;
    ASSERT_NO_FATAL_FAILURE(testkit::BuildAndOpenArchive(archive));
    m_textures.Initialize();
    for (const Image& image : PlayImages())
      ASSERT_NE(m_textures.Add(&m_device, image.name.c_str(), "./DAT/", 2, 16, 16, &archive), nullptr) << image.name;
    testkit::BlackSceneLight(m_light);
    m_material.Initialize();
    m_play.Init();
    m_play.Load(&m_device, &m_textures, &archive);
    m_play.volume = 0.7f;
    archive.Close();
  }

  std::optional<testkit::TempWorkingDir> m_workspace;
  HWND m_window = nullptr;
};

}  // namespace playtest
