// Screen-space quads as the game draws them: texel to pixel mapping, culling,
// and the colour of unlit draws.
#include "draw_fixture.h"

namespace {

using drawtest::DrawTest;

DWORD Pattern(UINT x, UINT y) { return 0xFF000000u | ((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x ^ y) & 0xFF); }

// Direct3D 9 puts pixel centres on integer window coordinates. The game's
// shift of (-1/640, -1/480) in clip units moves the quad half a pixel left
// (onto the centres) and half a pixel down, so with y pointing down the quad
// spans x -0.5..639.5 and y 0.5..480.5: texel (x, y) lands on pixel
// (x, y + 1), unfiltered, and the top row stays uncovered.
TEST_F(DrawTest, PointFilteredFullScreenTextureMapsTexelToPixelExactly) {
  IDirect3DTexture9* texture = MakeTexture(kWidth, kHeight, Pattern);
  ASSERT_NE(texture, nullptr);
  MakeQuad(-1, -1, 1, 1);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x00123456, 1.0f, 0);
  device->BeginScene();
  device->SetTexture(0, texture);
  ASSERT_EQ(DrawQuad(), D3D_OK);
  device->EndScene();
  std::vector<DWORD> pixels = ReadBack();
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      DWORD want = y == 0 ? 0x00123456u : Pattern(x, y - 1);
      if (pixels[size_t(y) * kWidth + x] != want && wrong++ < 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << pixels[size_t(y) * kWidth + x]
                      << ", expected " << want;
    }
  EXPECT_EQ(wrong, 0);
  texture->Release();
}

TEST_F(DrawTest, ClockwiseCullingKeepsTheGameQuadsAndDropsReversedOnes) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  device->BeginScene();
  // No texture and no lighting: the quad is opaque white.
  MakeQuad(-1, -1, 0, 1);
  DrawQuad();
  MakeQuad(0, -1, 1, 1, true);
  DrawQuad();
  device->EndScene();
  std::vector<DWORD> pixels = ReadBack();
  EXPECT_EQ(pixels[240 * kWidth + 160], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[240 * kWidth + 480], 0xFF000000u);
}

TEST_F(DrawTest, DrawWithoutPrimitivesOrWithBadIndicesDrawsNothing) {
  MakeQuad(-1, -1, 1, 1);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
  device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
  device->SetStreamSource(0, quad, 0, sizeof(drawtest::QuadVertex));
  device->SetIndices(indices);
  EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 0), D3D_OK);
  // Indices past the end of the index buffer are refused, not read.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, 4, 2, 2), D3DERR_INVALIDCALL);
  // A base vertex that puts the vertices past the buffer's end is refused.
  EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 1, 0, 4, 0, 2), D3DERR_INVALIDCALL);
  std::vector<DWORD> pixels = ReadBack();
  EXPECT_EQ(pixels[240 * kWidth + 320], 0xFF102030u);
}

TEST_F(DrawTest, DepthTestLetsEqualDepthsPass) {
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  IDirect3DTexture9* red = MakeTexture(1, 1, [](UINT, UINT) { return 0xFFFF0000u; });
  IDirect3DTexture9* blue = MakeTexture(1, 1, [](UINT, UINT) { return 0xFF0000FFu; });
  MakeQuad(-1, -1, 1, 1);
  device->BeginScene();
  device->SetTexture(0, red);
  DrawQuad();
  device->SetTexture(0, blue);
  DrawQuad();
  device->EndScene();
  EXPECT_EQ(ReadBack()[100 * kWidth + 100], 0xFF0000FFu);
  red->Release();
  blue->Release();
}

}  // namespace
