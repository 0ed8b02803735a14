// A real window and Direct3D 9 device for tests (SDL/OpenGL under Xvfb), and
// read-back of the back buffer before Present: draw a frame, then compare its
// pixels with a tolerance.
#pragma once
#include <windows.h>
#include <d3d9.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "colour_near.h"

namespace testkit {

inline LRESULT QuietProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// A window class whose procedure does nothing of its own.
inline void RegisterQuietClass(const char* className) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = QuietProc;
  wc.lpszClassName = className;
  RegisterClassExA(&wc);
}

// Registers the class and opens a window of it whose client area is
// width x height; null when no window could be made.
inline HWND OpenClientWindow(const char* className, const char* title, int width, int height,
                             DWORD style = WS_CAPTION) {
  RegisterQuietClass(className);
  RECT r{0, 0, width, height};
  AdjustWindowRect(&r, style, FALSE);
  return CreateWindowExA(0, className, title, style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                         nullptr, nullptr);
}

// Destroys the window unless a test already did, and unregisters its class.
inline void CloseWindowAndClass(HWND window, const char* className) {
  if (window) DestroyWindow(window);
  UnregisterClassA(className, nullptr);
}

// Windowed A8R8G8B8 with one back buffer the size of the client area, a
// D24S8 depth-stencil buffer, and no wait for the vertical blank.
inline D3DPRESENT_PARAMETERS WindowedPresentParameters() {
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferFormat = D3DFMT_A8R8G8B8;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.Windowed = TRUE;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24S8;
  pp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  return pp;
}

// A HAL device on the window with those parameters (or the given ones);
// with orReference, a reference device when the HAL one cannot be made.
inline HRESULT CreateWindowedDevice(HWND window, IDirect3DDevice9** device, bool orReference = false,
                                    D3DPRESENT_PARAMETERS pp = WindowedPresentParameters()) {
  IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
  EXPECT_NE(d3d, nullptr);
  if (!d3d) return D3DERR_NOTAVAILABLE;
  HRESULT hr = d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, device);
  if (FAILED(hr) && orReference)
    hr = d3d->CreateDevice(0, D3DDEVTYPE_REF, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, device);
  d3d->Release();
  return hr;
}

// The back buffer at its own size, rows from the top, as 0xAARRGGBB. A step
// that fails is a test failure and leaves the pixels empty.
struct BackBuffer {
  UINT width = 0, height = 0;
  std::vector<DWORD> pixels;

  DWORD At(UINT x, UINT y) const { return pixels[size_t(y) * width + x]; }
};

inline BackBuffer ReadBackBuffer(IDirect3DDevice9* device) {
  BackBuffer out;
  IDirect3DSurface9* back = nullptr;
  IDirect3DSurface9* copy = nullptr;
  EXPECT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
  if (!back) return out;
  D3DSURFACE_DESC desc;
  back->GetDesc(&desc);
  EXPECT_EQ(
      device->CreateOffscreenPlainSurface(desc.Width, desc.Height, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
      D3D_OK);
  D3DLOCKED_RECT locked;
  if (copy && device->GetRenderTargetData(back, copy) == D3D_OK &&
      copy->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
    out.width = desc.Width;
    out.height = desc.Height;
    out.pixels.resize(size_t(desc.Width) * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y)
      std::memcpy(&out.pixels[size_t(y) * desc.Width], static_cast<const char*>(locked.pBits) + y * locked.Pitch,
                  desc.Width * sizeof(DWORD));
    copy->UnlockRect();
  } else {
    ADD_FAILURE() << "the back buffer could not be copied";
  }
  if (copy) copy->Release();
  back->Release();
  return out;
}

// The back buffer's pixels as a width x height array, rows from the top; a
// back buffer of another size is a test failure (and reads as zeros).
inline std::vector<DWORD> ReadBackPixels(IDirect3DDevice9* device, UINT width, UINT height) {
  BackBuffer frame = ReadBackBuffer(device);
  EXPECT_EQ(frame.width, width);
  EXPECT_EQ(frame.height, height);
  if (frame.width != width || frame.height != height) return std::vector<DWORD>(size_t(width) * height);
  return frame.pixels;
}

// One frame: the target and depth cleared, `draw` between BeginScene and
// EndScene, the back buffer read before Present.
template <typename Draw>
BackBuffer DrawFrame(IDirect3DDevice9* device, DWORD clearColour, Draw draw) {
  EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour, 1.0f, 0), D3D_OK);
  EXPECT_EQ(device->BeginScene(), D3D_OK);
  draw();
  EXPECT_EQ(device->EndScene(), D3D_OK);
  return ReadBackBuffer(device);
}

// The pixel (x, y) of the frame, every channel within tolerance of colour
// (0xAARRGGBB); a failure names the caller's line.
inline void ExpectPixel(const BackBuffer& frame, UINT x, UINT y, DWORD colour, int tolerance,
                        const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  if (x >= frame.width || y >= frame.height) {
    ADD_FAILURE_AT(file, line) << "pixel " << x << "," << y << " is outside the " << frame.width << "x" << frame.height
                               << " frame";
    return;
  }
  const DWORD got = frame.At(x, y);
  if (!ColourNear(got, colour, tolerance))
    ADD_FAILURE_AT(file, line) << std::hex << "pixel " << std::dec << x << "," << y << std::hex << ": got " << got
                               << ", expected " << colour << " within " << std::dec << tolerance;
}

// The game's pictures are compared as Rgb colours: their back-buffer alpha is
// no concern.
inline ::testing::AssertionResult PixelIs(Rgb actual, Rgb expected, int tolerance = kPictureTolerance) {
  if (ColourNear(actual, expected, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b
                                       << ") within " << tolerance;
}

// The pixel (x, y) of the frame; (-1, -1, -1) outside it or when the frame is empty.
inline Rgb PixelRgb(const BackBuffer& frame, int x, int y) {
  if (x < 0 || y < 0 || UINT(x) >= frame.width || UINT(y) >= frame.height) return {-1, -1, -1};
  return RgbOf(frame.At(UINT(x), UINT(y)));
}

inline void ExpectPixel(const BackBuffer& frame, int x, int y, Rgb colour, int tolerance = kPictureTolerance,
                        const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
  const ::testing::AssertionResult near = PixelIs(PixelRgb(frame, x, y), colour, tolerance);
  if (!near) ADD_FAILURE_AT(file, line) << "at " << x << "," << y << ": " << near.message();
}

// The frame a fixture drew last, and the checks on its pixels: 0xAARRGGBB
// colours (every channel) or Rgb ones (alpha left out).
class FrameChecks {
 protected:
  // Draws one frame on the device over a clear to clearColour and keeps it.
  template <typename Draw>
  void DrawFrameOn(IDirect3DDevice9* device, DWORD clearColour, Draw draw) {
    m_frame = testkit::DrawFrame(device, clearColour, draw);
  }
  // The last frame's pixel as 0xAARRGGBB; 0 outside it.
  DWORD Argb(int x, int y) const {
    return x >= 0 && y >= 0 && UINT(x) < m_frame.width && UINT(y) < m_frame.height ? m_frame.At(UINT(x), UINT(y)) : 0;
  }
  void ExpectPixel(int x, int y, DWORD colour, int tolerance = kDrawTolerance, const char* file = __builtin_FILE(),
                   int line = __builtin_LINE()) const {
    testkit::ExpectPixel(m_frame, UINT(x), UINT(y), colour, tolerance, file, line);
  }
  void ExpectPixel(int x, int y, Rgb colour, int tolerance = kPictureTolerance, const char* file = __builtin_FILE(),
                   int line = __builtin_LINE()) const {
    testkit::ExpectPixel(m_frame, x, y, colour, tolerance, file, line);
  }

  BackBuffer m_frame;
};

}  // namespace testkit
