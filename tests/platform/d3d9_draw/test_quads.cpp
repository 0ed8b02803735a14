// Screen-space quads as the game draws them: texel to pixel mapping, culling,
// and the colour of unlit draws.
#include "draw_fixture.h"

namespace {

using drawtest::DrawTest;

DWORD Pattern(UINT x, UINT y) {
  return 0xFF000000u | ((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x ^ y) & 0xFF);
}

// Direct3D 9 puts pixel centres on integer window coordinates. The game's
// shift of (-1/640, -1/480) in clip units moves the quad half a pixel left
// (onto the centres) and half a pixel down, so with y pointing down the quad
// spans x -0.5..639.5 and y 0.5..480.5: texel (x, y) lands on pixel
// (x, y + 1), unfiltered, and the top row stays uncovered.
TEST_F(DrawTest, PointFilteredFullScreenTextureMapsTexelToPixelExactly) {
  IDirect3DTexture9* texture = MakeTexture(kWidth, kHeight, Pattern);
  ASSERT_NE(texture, nullptr);
  MakeQuad(-1, -1, 1, 1);
  HRESULT drawn = E_FAIL;
  DrawFrame(0x00123456, [&] {
    m_device->SetTexture(0, texture);
    drawn = DrawQuad();
  });
  ASSERT_EQ(drawn, D3D_OK);
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      DWORD want = y == 0 ? 0x00123456u : Pattern(x, y - 1);
      if (Pixel(x, y) != want && wrong++ < 5) ExpectPixel(x, y, want, 0);
    }
  EXPECT_EQ(wrong, 0);
  texture->Release();
}

TEST_F(DrawTest, ClockwiseCullingKeepsTheGameQuadsAndDropsReversedOnes) {
  DrawFrame(0xFF000000, [&] {
    // No texture and no lighting: the quad is opaque white.
    MakeQuad(-1, -1, 0, 1);
    DrawQuad();
    MakeQuad(0, -1, 1, 1, true);
    DrawQuad();
  });
  ExpectPixel(160, 240, 0xFFFFFFFFu, 0);
  ExpectPixel(480, 240, 0xFF000000u, 0);
}

TEST_F(DrawTest, DrawWithoutPrimitivesOrWithBadIndicesDrawsNothing) {
  MakeQuad(-1, -1, 1, 1);
  m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
  m_device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  m_device->SetStreamSource(0, m_quad, 0, sizeof(drawtest::QuadVertex));
  m_device->SetIndices(m_indices);
  EXPECT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 0), D3D_OK);
  // Indices past the end of the index buffer are refused, not read.
  EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 2, 2), D3DERR_INVALIDCALL);
  // A base vertex that puts the vertices past the buffer's end is refused.
  EXPECT_EQ(m_device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL);
  std::vector<DWORD> pixels = ReadBack();
  EXPECT_EQ(pixels[240 * kWidth + 320], 0xFF102030u);
}

TEST_F(DrawTest, DepthTestLetsEqualDepthsPass) {
  IDirect3DTexture9* red = MakeTexture(1, 1, [](UINT, UINT) { return 0xFFFF0000u; });
  IDirect3DTexture9* blue = MakeTexture(1, 1, [](UINT, UINT) { return 0xFF0000FFu; });
  MakeQuad(-1, -1, 1, 1);
  DrawFrame(0xFF000000, [&] {
    m_device->SetTexture(0, red);
    DrawQuad();
    m_device->SetTexture(0, blue);
    DrawQuad();
  });
  ExpectPixel(100, 100, 0xFF0000FFu, 0);
  red->Release();
  blue->Release();
}

}  // namespace
