// The Direct3D 9 device on a real OpenGL context (Xvfb or a desktop).
#include <windows.h>
#include <d3d9.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "real_device.h"

namespace {

// Drives the device through the IDirect3DDevice9 interface and judges it by return codes, state
// getters and pixels read from the back buffer. The fixture gives each of its tests a fresh 64x48
// window and device, and releases the device before the window closes. Tests that need other back
// buffer sizes, or no device at all, stand outside the fixture. Pixels are read before Present,
// while the drawn frame is still in the back buffer.
class Direct3DDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // No size in the present parameters: the back buffer takes the client area.
    m_window = testkit::OpenClientWindow("D3DTEST", "d3d", 64, 48);
    ASSERT_NE(m_window, nullptr);
    ASSERT_TRUE(SUCCEEDED(testkit::CreateWindowedDevice(m_window, &m_device, true)));
  }
  void TearDown() override {
    // TearDown runs even when an assertion in SetUp has failed, so the device may still be null
    // here.
    if (m_device) m_device->Release();
    testkit::CloseWindowAndClass(m_window, "D3DTEST");
  }

  // The back buffer's pixel (x, y), y counted from the top, as 0xAARRGGBB.
  DWORD pixel(int x, int y) {
    // Every call reads the whole back buffer again, so the result reflects the latest clear, at
    // the cost of a full copy per pixel.
    testkit::BackBuffer frame = testkit::ReadBackBuffer(m_device);
    // 0xDEADBEEF marks a failed read; no test expects it as a colour.
    return frame.pixels.empty() ? 0xDEADBEEF : frame.At(UINT(x), UINT(y));
  }

  DWORD renderState(D3DRENDERSTATETYPE state) {
    // If the getter fails without writing, this marker comes back and matches none of the expected
    // states.
    DWORD value = 0xDEADBEEF;
    m_device->GetRenderState(state, &value);
    return value;
  }

  HWND m_window = nullptr;
  IDirect3DDevice9* m_device = nullptr;
};

TEST_F(Direct3DDevice, BackBufferTakesTheClientAreaWhenNoSizeIsGiven) {
  IDirect3DSurface9* back = nullptr;
  ASSERT_EQ(m_device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  D3DSURFACE_DESC desc;
  back->GetDesc(&desc);
  // GetBackBuffer handed out a reference that has to be given back. The description is a copy and
  // stays valid afterwards.
  back->Release();
  EXPECT_EQ(desc.Width, 64u);
  EXPECT_EQ(desc.Height, 48u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
}

TEST_F(Direct3DDevice, ClearKeepsEveryChannelIncludingDestinationAlpha) {
  // Alpha takes the values 0, 0x80 and 0xFF, so a buffer that drops alpha or forces it opaque
  // fails. The four bytes of 0x80FF4020 all differ, which exposes swapped channels.
  const DWORD colours[] = {0x00000000, 0x80FF4020, 0xFF00FF00};
  for (DWORD colour : colours) {
    ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, colour, 1.0f, 0),
              D3D_OK);
    EXPECT_EQ(pixel(0, 0), colour);
    // The last pixel of a 64x48 buffer, opposite the first corner.
    EXPECT_EQ(pixel(63, 47), colour);
  }
}

TEST_F(Direct3DDevice, ClearOfRectanglesTouchesOnlyThem) {
  m_device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // The right and bottom edges are exclusive, so this covers rows 0 to 9 from the top. OpenGL
  // counts rows from the bottom: without a flip, rows 38 to 47 would turn white and the check at
  // row 2 would fail.
  D3DRECT top{0, 0, 64, 10};
  m_device->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
  EXPECT_EQ(pixel(5, 2), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(5, 30), 0xFF000000u);
}

TEST_F(Direct3DDevice, StartsWithDirect3DDefaults) {
  EXPECT_EQ(renderState(D3DRS_ZENABLE), DWORD(D3DZB_TRUE));
  EXPECT_EQ(renderState(D3DRS_CULLMODE), DWORD(D3DCULL_CCW));
  EXPECT_EQ(renderState(D3DRS_LIGHTING), DWORD(TRUE));
  EXPECT_EQ(renderState(D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
  EXPECT_EQ(renderState(D3DRS_ZFUNC), DWORD(D3DCMP_LESSEQUAL));
  DWORD op = 0;
  m_device->GetTextureStageState(0, D3DTSS_COLOROP, &op);
  EXPECT_EQ(op, DWORD(D3DTOP_MODULATE));
  // By default only stage 0 is active; stage 1 is disabled and ends the texture cascade.
  m_device->GetTextureStageState(1, D3DTSS_COLOROP, &op);
  EXPECT_EQ(op, DWORD(D3DTOP_DISABLE));
  DWORD filter = 0;
  m_device->GetSamplerState(0, D3DSAMP_MINFILTER, &filter);
  EXPECT_EQ(filter, DWORD(D3DTEXF_POINT));
}

TEST_F(Direct3DDevice, SceneBracketsMustPair) {
  // No scene is open yet, so there is nothing to end.
  EXPECT_EQ(m_device->EndScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_device->BeginScene(), D3D_OK);
  EXPECT_EQ(m_device->BeginScene(), D3DERR_INVALIDCALL);
  // Presenting inside a scene is refused, and the refusal must leave the scene open, or the
  // EndScene that follows would fail.
  EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(m_device->EndScene(), D3D_OK);
  EXPECT_EQ(m_device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(Direct3DDevice, PresentFailsOnceTheWindowIsGone) {
  DestroyWindow(m_window);
  // TearDown then gets null instead of the destroyed handle.
  m_window = nullptr;
  EXPECT_TRUE(FAILED(m_device->Present(nullptr, nullptr, nullptr, nullptr)));
}

// A back buffer the window's size is the window's own framebuffer; one of
// another size is kept apart and stretched to the window. Both keep every
// channel and present, frame after frame.
TEST(Direct3DBackBuffer, OwnOrWindowsFramebufferKeepsEveryChannelAndPresents) {
  // The client area is 64x48. Zero means take that size, the second entry names it outright, the
  // third is smaller than the window and the last is larger.
  const struct { UINT width, height; } sizes[] = {{0, 0}, {64, 48}, {32, 24}, {100, 60}};
  for (const auto& size : sizes) {
    HWND window = testkit::OpenClientWindow("D3DSIZES", "d3d", 64, 48);
    ASSERT_NE(window, nullptr);
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    D3DPRESENT_PARAMETERS pp = testkit::WindowedPresentParameters();
    pp.BackBufferWidth = size.width;
    pp.BackBufferHeight = size.height;
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(testkit::CreateWindowedDevice(window, &device, true, pp), D3D_OK);
    // One device shows three frames in a row, so a fault that appears only after the first Present
    // is caught as well.
    for (DWORD colour : {0x80FF4020u, 0x00000000u, 0xFF00FF00u}) {
      ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, colour, 1.0f, 0),
                D3D_OK);
      testkit::BackBuffer frame = testkit::ReadBackBuffer(device);
      // A requested size of 0 is expected to come back as the client area's 64, any other size
      // unchanged.
      EXPECT_EQ(frame.width, size.width ? size.width : 64u);
      EXPECT_EQ(frame.height, size.height ? size.height : 48u);
      ASSERT_FALSE(frame.pixels.empty());
      testkit::ExpectPixel(frame, 0, 0, colour, 0);
      testkit::ExpectPixel(frame, frame.width - 1, frame.height - 1, colour, 0);
      EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    }
    // The device goes before its window, and the next size starts with a new pair.
    device->Release();
    testkit::CloseWindowAndClass(window, "D3DSIZES");
  }
}

// Calls the device does not offer fail every time and say so once.
TEST_F(Direct3DDevice, CallsNotOfferedFailAndWarnOnce) {
  struct Call {
    const char* name;
    std::function<HRESULT()> call;
    bool handsOutASurface = false;  // which is then null
  };
  // Nine floats make three vertices of 12 bytes each, one complete triangle, so the draw calls get
  // well-formed arguments.
  const float vertices[9] = {};
  const WORD indices[3] = {0, 1, 2};
  // A non-null marker that is never dereferenced. Finding null after a call proves that the device
  // wrote it.
  IDirect3DSurface9* surface = reinterpret_cast<IDirect3DSurface9*>(1);
  // The lambdas capture by reference, so each call sees the marker as the loop last set it.
  const Call calls[] = {
      {"DrawPrimitiveUP", [&] { return m_device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, vertices, 12); }},
      {"DrawIndexedPrimitiveUP",
       [&] {
         return m_device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 3, 1, indices, D3DFMT_INDEX16, vertices, 12);
       }},
      {"CreateRenderTarget",
       [&] {
         return m_device->CreateRenderTarget(16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &surface, nullptr);
       },
       true},
      {"SetRenderTarget", [&] { return m_device->SetRenderTarget(0, nullptr); }},
      {"UpdateSurface", [&] { return m_device->UpdateSurface(nullptr, nullptr, nullptr, nullptr); }},
      {"CreateDepthStencilSurface",
       [&] {
         return m_device->CreateDepthStencilSurface(16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &surface,
                                                    nullptr);
       },
       true},
      {"SetDepthStencilSurface", [&] { return m_device->SetDepthStencilSurface(nullptr); }},
      {"GetDepthStencilSurface", [&] { return m_device->GetDepthStencilSurface(&surface); }, true},
  };
  for (const Call& c : calls) {
    // The capture spans both calls, so a warning printed twice would not match the single expected
    // line.
    testing::internal::CaptureStderr();
    HRESULT first = c.call(), second = c.call();
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(FAILED(first) && FAILED(second)) << c.name;
    if (c.handsOutASurface) {
      EXPECT_EQ(surface, nullptr) << c.name;
    }
    // Puts the marker back, because a null left by this case would let the next one pass without
    // any write.
    surface = reinterpret_cast<IDirect3DSurface9*>(1);
    EXPECT_EQ(printed, std::string("d3d9: ") + c.name + " is not supported by this Direct3D 9 device\n");
  }
}

// Direct3D 9 defines D3D_SDK_VERSION as 32, so 31 does not match and yields null, with no object
// to release.
TEST(Direct3DCreate9, RefusesAnotherSdkVersion) { EXPECT_EQ(Direct3DCreate9(31), nullptr); }

}  // namespace
