// A real device behind the game's RenderDevice: a 640x480 window, a
// Direct3D 9 device on it, frames drawn and read back.
#pragma once
#include <windows.h>
#include <d3d9.h>

#include <gtest/gtest.h>

#include <vector>

#include "RenderDevice.h"
#include "real_device.h"

namespace rendertest {

class RenderTest : public ::testing::Test, protected realdevice::FrameChecks {
 protected:
  static constexpr int kWidth = 640, kHeight = 480;

  void SetUp() override {
    window = realdevice::OpenClientWindow("RENDERTEST", "render", kWidth, kHeight);
    ASSERT_NE(window, nullptr);
    IDirect3DDevice9* d3dDevice = nullptr;
    ASSERT_TRUE(SUCCEEDED(realdevice::CreateWindowedDevice(window, &d3dDevice)));
    device.window = window;
    device.width = kWidth;
    device.height = kHeight;
    device.device = d3dDevice;
    device.windowed = 1;
    device.active = 1;
  }

  void TearDown() override {
    if (device.device) device.device->Release();
    realdevice::CloseWindowAndClass(window, "RENDERTEST");
  }

  // The whole back buffer, rows from the top, 0xAARRGGBB.
  std::vector<DWORD> ReadBack() { return realdevice::ReadBackPixels(device.device, kWidth, kHeight); }

  // Draws one frame over a clear to clearColour and keeps it for the pixel checks.
  template <typename Draw>
  void DrawFrame(DWORD clearColour, Draw draw) {
    DrawFrameOn(device.device, clearColour, draw);
  }

  HWND window = nullptr;
  RenderDevice device{};
  EffectSlot effect{};
};

}  // namespace rendertest
