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

class RenderTest : public ::testing::Test, protected testkit::FrameChecks {
 protected:
  static constexpr int kWidth = 640, kHeight = 480;

  void SetUp() override {
    m_window = testkit::OpenClientWindow("RENDERTEST", "render", kWidth, kHeight);
    ASSERT_NE(m_window, nullptr);
    IDirect3DDevice9* d3dDevice = nullptr;
    ASSERT_TRUE(SUCCEEDED(testkit::CreateWindowedDevice(m_window, &d3dDevice)));
    m_device.window = m_window;
    m_device.width = kWidth;
    m_device.height = kHeight;
    m_device.device = d3dDevice;
    m_device.windowed = 1;
    m_device.active = 1;
  }

  void TearDown() override {
    if (m_device.device) m_device.device->Release();
    testkit::CloseWindowAndClass(m_window, "RENDERTEST");
  }

  // The whole back buffer, rows from the top, 0xAARRGGBB.
  std::vector<DWORD> ReadBack() { return testkit::ReadBackPixels(m_device.device, kWidth, kHeight); }

  // Draws one frame over a clear to clearColour and keeps it for the pixel checks.
  template <typename Draw>
  void DrawFrame(DWORD clearColour, Draw draw) {
    DrawFrameOn(m_device.device, clearColour, draw);
  }

  HWND m_window = nullptr;
  RenderDevice m_device{};
  EffectSlot m_effect{};
};

}  // namespace rendertest
