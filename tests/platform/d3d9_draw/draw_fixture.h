// A 640x480 window with a real Direct3D 9 device for drawing tests, the
// game's screen-space camera, and read-back of the back buffer before Present.
#pragma once
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "real_device.h"

namespace drawtest {

struct QuadVertex {
  float x, y, z, u, v;
};

// A pre-transformed vertex: window position, depth, 1/w and a colour.
struct ScreenVertex {
  float x, y, z, rhw;
  DWORD diffuse;
};
constexpr DWORD kScreenVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// How the back buffer reaches the window: as the window's own framebuffer
// (a back buffer of the client area's size), or as a framebuffer of its own
// that Present stretches to the window (a client area of another size).
enum class PresentPath { kWindowFramebuffer, kOwnFramebuffer };

class DrawTest : public ::testing::Test, protected testkit::FrameChecks {
 protected:
  static constexpr int kWidth = 640, kHeight = 480;

  void SetUp() override { Open(PresentPath::kWindowFramebuffer); }
  void TearDown() override { Close(); }

  // A kWidth x kHeight back buffer on a new window and device, presented
  // along the given path, in the start states of the game's renderer.
  void Open(PresentPath path) {
    Close();
    const int margin = path == PresentPath::kWindowFramebuffer ? 0 : 16;
    m_window = testkit::OpenClientWindow("D3DDRAWTEST", "draw", kWidth + margin, kHeight + margin);
    ASSERT_NE(m_window, nullptr);
    D3DPRESENT_PARAMETERS pp = testkit::WindowedPresentParameters();
    pp.BackBufferWidth = kWidth;
    pp.BackBufferHeight = kHeight;
    ASSERT_TRUE(SUCCEEDED(testkit::CreateWindowedDevice(m_window, &m_device, true, pp)));
    m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    m_device->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    SetStage(0, D3DTEXF_POINT, D3DTEXF_NONE);
    ScreenCamera();
  }

  void Close() {
    if (m_quad) m_quad->Release();
    if (m_indices) m_indices->Release();
    if (m_device) m_device->Release();
    if (m_window) testkit::CloseWindowAndClass(m_window, "D3DDRAWTEST");
    m_quad = nullptr;
    m_indices = nullptr;
    m_device = nullptr;
    m_window = nullptr;
  }

  // The game's texture-stage preset: texture x diffuse for colour and alpha.
  void SetStage(DWORD stage, DWORD filter, DWORD mip) {
    m_device->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(stage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_device->SetTextureStageState(stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    m_device->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    m_device->SetTextureStageState(stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    m_device->SetSamplerState(stage, D3DSAMP_MINFILTER, filter);
    m_device->SetSamplerState(stage, D3DSAMP_MAGFILTER, filter);
    m_device->SetSamplerState(stage, D3DSAMP_MIPFILTER, mip);
    m_device->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    m_device->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  }

  // Identity view; a half-pixel shift, then the unit orthographic projection.
  void ScreenCamera() {
    D3DXMATRIX identity, shift, ortho, projection;
    D3DXMatrixIdentity(&identity);
    D3DXMatrixTranslation(&shift, -1.0f / kWidth, -1.0f / kHeight, 0);
    D3DXMatrixOrthoOffCenterLH(&ortho, -1, 1, -1, 1, 0, 1);
    D3DXMatrixMultiply(&projection, &shift, &ortho);
    m_device->SetTransform(D3DTS_WORLD, &identity);
    m_device->SetTransform(D3DTS_VIEW, &identity);
    m_device->SetTransform(D3DTS_PROJECTION, &projection);
  }

  // A quad as the game builds it (v = 0 at the top, strip 0 1 2 3), from
  // (x0, y0) to (x1, y1) in screen units; reversed swaps the winding.
  void MakeQuad(float x0, float y0, float x1, float y1, bool reversed = false) {
    if (m_quad) m_quad->Release();
    if (m_indices) m_indices->Release();
    m_quad = nullptr;
    m_indices = nullptr;
    ASSERT_EQ(m_device->CreateVertexBuffer(4 * sizeof(QuadVertex), D3DUSAGE_WRITEONLY, D3DFVF_XYZ | D3DFVF_TEX1,
                                           D3DPOOL_DEFAULT, &m_quad, nullptr),
              D3D_OK);
    QuadVertex v[4] = {{x0, y0, 0, 0, 1}, {x1, y0, 0, 1, 1}, {x0, y1, 0, 0, 0}, {x1, y1, 0, 1, 0}};
    if (reversed) std::swap(v[1], v[2]);
    void* data = nullptr;
    ASSERT_EQ(m_quad->Lock(0, 0, &data, 0), D3D_OK);
    memcpy(data, v, sizeof v);
    m_quad->Unlock();
    ASSERT_EQ(m_device->CreateIndexBuffer(8, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &m_indices, nullptr),
              D3D_OK);
    ASSERT_EQ(m_indices->Lock(0, 0, &data, 0), D3D_OK);
    const WORD order[4] = {0, 1, 2, 3};
    memcpy(data, order, sizeof order);
    m_indices->Unlock();
  }

  HRESULT DrawQuad() {
    m_device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    m_device->SetStreamSource(0, m_quad, 0, sizeof(QuadVertex));
    m_device->SetIndices(m_indices);
    return m_device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 0, 2);
  }

  // Draws vertices from memory through a vertex buffer of their own.
  template <typename Vertex>
  HRESULT DrawVertices(DWORD fvf, D3DPRIMITIVETYPE type, UINT primitives, const std::vector<Vertex>& vertices) {
    IDirect3DVertexBuffer9* buffer = nullptr;
    UINT size = UINT(vertices.size() * sizeof(Vertex));
    HRESULT hr = m_device->CreateVertexBuffer(size, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_DEFAULT, &buffer, nullptr);
    if (FAILED(hr)) return hr;
    void* data = nullptr;
    if (SUCCEEDED(buffer->Lock(0, 0, &data, 0))) {
      memcpy(data, vertices.data(), size);
      buffer->Unlock();
    }
    m_device->SetFVF(fvf);
    m_device->SetStreamSource(0, buffer, 0, sizeof(Vertex));
    hr = m_device->DrawPrimitive(type, 0, primitives);
    buffer->Release();
    return hr;
  }

  // A managed one-level A8R8G8B8 texture filled by fill(x, y) -> 0xAARRGGBB.
  template <typename Fill>
  IDirect3DTexture9* MakeTexture(UINT width, UINT height, Fill fill, UINT levels = 1) {
    return MakeLevelTexture(width, height, levels, [&](UINT x, UINT y, UINT) { return fill(x, y); });
  }

  // The same with each level filled by fill(x, y, level) (levels 0: the whole chain).
  template <typename Fill>
  IDirect3DTexture9* MakeLevelTexture(UINT width, UINT height, UINT levels, Fill fill,
                                      D3DFORMAT format = D3DFMT_A8R8G8B8) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(m_device->CreateTexture(width, height, levels, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    if (!texture) return nullptr;
    for (UINT level = 0; level < texture->GetLevelCount(); ++level) {
      D3DSURFACE_DESC desc;
      texture->GetLevelDesc(level, &desc);
      D3DLOCKED_RECT locked;
      EXPECT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
      for (UINT y = 0; y < desc.Height; ++y)
        for (UINT x = 0; x < desc.Width; ++x)
          reinterpret_cast<DWORD*>(static_cast<char*>(locked.pBits) + y * locked.Pitch)[x] = fill(x, y, level);
      texture->UnlockRect(level);
    }
    return texture;
  }

  // The whole back buffer, rows from the top, 0xAARRGGBB.
  std::vector<DWORD> ReadBack() { return testkit::ReadBackPixels(m_device, kWidth, kHeight); }

  // Draws one frame over a clear to clearColour and keeps it for the checks below.
  template <typename Draw>
  void DrawFrame(DWORD clearColour, Draw draw) {
    DrawFrameOn(m_device, clearColour, draw);
    EXPECT_EQ(m_frame.width, UINT(kWidth));
    EXPECT_EQ(m_frame.height, UINT(kHeight));
  }
  DWORD Pixel(int x, int y) const { return Argb(x, y); }

  HWND m_window = nullptr;
  IDirect3DDevice9* m_device = nullptr;
  IDirect3DVertexBuffer9* m_quad = nullptr;
  IDirect3DIndexBuffer9* m_indices = nullptr;
};

}  // namespace drawtest
