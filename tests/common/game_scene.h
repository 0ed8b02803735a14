// The game's scene on the real device, set up and drawn as the scene manager
// does it: the RenderDevice on a 640 x 480 client area, the archive built from
// a folder (./DAT/ by default), the black scene light and one drawn frame.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include "FilePAK.h"
#include "Light.h"
#include "Material.h"
#include "RenderDevice.h"

namespace testkit {

// The game's device on the window; only the fixed-function path draws.
inline bool InitializeDevice(RenderDevice& device, HWND window) {
  device.window = window;
  device.width = 640;
  device.height = 480;
  device.windowed = 1;
  if (!device.Initialize()) return false;
  device.shaderPath = 0;
  return true;
}

// Builds DAT.PAK from FILES.txt in the folder (with a trailing slash) and
// opens it; call under ASSERT_NO_FATAL_FAILURE.
inline void BuildAndOpenArchive(FilePAK& archive, const char* folder = "./DAT/") {
  archive.Initialize();
  ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", folder));
  archive.Close();
  archive.Initialize();
  ASSERT_TRUE(archive.Open("DAT.PAK", folder));
}

// A directional light with every colour black.
inline void BlackSceneLight(Light& light) {
  light.Initialize();
  light.SetType(1);
  for (uint16_t which = 0; which < 3; ++which) light.SetColor(which, 0, 0, 0, 255);
  light.SetDirection(100.0f, 100.0f, -100.0f, -1.0f, -1.0f, 1.0f);
}

// One frame as the scene manager draws it: the text pass before the scene,
// then the scene under the black light. Nothing is presented, so the caller
// can read the back buffer.
template <typename Scene>
void DrawFrame(Scene& scene, RenderDevice& device, EffectSlot& effect, Light& light, Material& material) {
  scene.RenderText(&device, &effect);
  device.Clear();
  device.BeginScene();
  device.SetBlendMode(kBlendAlphaTested);
  light.Apply(&device, &effect, 0, 1);
  scene.Draw(&device, &effect, &material);
  device.SetBlendMode(kBlendOpaque);
  device.EndScene();
}

}  // namespace testkit
