// A real device behind the game's RenderDevice: a 640x480 window, a
// Direct3D 9 device on it, and read-back of the back buffer.
#pragma once
#include <windows.h>
#include <d3d9.h>

#include <gtest/gtest.h>

#include <vector>

#include "RenderDevice.h"

namespace rendertest {

inline LRESULT QuietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640, kHeight = 480;

  void SetUp() override {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = QuietProc;
    wc.lpszClassName = "RENDERTEST";
    RegisterClassExA(&wc);
    RECT r{0, 0, kWidth, kHeight};
    AdjustWindowRect(&r, WS_CAPTION, FALSE);
    window = CreateWindowExA(0, "RENDERTEST", "render", WS_CAPTION, 0, 0, r.right - r.left, r.bottom - r.top,
                             nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferFormat = D3DFMT_A8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* d3dDevice = nullptr;
    HRESULT hr = d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &d3dDevice);
    d3d->Release();
    ASSERT_TRUE(SUCCEEDED(hr));
    device.window = window;
    device.width = kWidth;
    device.height = kHeight;
    device.device = d3dDevice;
    device.windowed = 1;
    device.active = 1;
  }

  void TearDown() override {
    if (device.device) device.device->Release();
    if (window) DestroyWindow(window);
    UnregisterClassA("RENDERTEST", nullptr);
  }

  std::vector<DWORD> ReadBack() {
    std::vector<DWORD> pixels(size_t(kWidth) * kHeight);
    IDirect3DDevice9* d = device.device;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* copy = nullptr;
    EXPECT_EQ(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    EXPECT_EQ(d->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    EXPECT_EQ(d->GetRenderTargetData(back, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    for (int y = 0; y < kHeight; ++y)
      memcpy(&pixels[size_t(y) * kWidth], static_cast<const char*>(locked.pBits) + y * locked.Pitch, kWidth * 4);
    copy->UnlockRect();
    copy->Release();
    back->Release();
    return pixels;
  }

  HWND window = nullptr;
  RenderDevice device{};
  EffectSlot effect{};
};

}  // namespace rendertest
