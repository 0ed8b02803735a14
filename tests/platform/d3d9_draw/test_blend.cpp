// The game's blend presets over a known background, including the ones that
// read the destination's alpha and colour, and the alpha test of preset 4.
#include "draw_fixture.h"

#include <algorithm>

namespace {

using drawtest::DrawTest;

// Draws a full-window textured quad over a cleared background with one of four blend presets and
// compares a read-back pixel with the same blend worked out on the CPU. Preset() sets the device's
// factors and Expected() repeats them as arithmetic, so a change to one needs the same change in
// the other. The parameterised test walks the cases; the last test checks the alpha threshold that
// preset 4 adds.
struct BlendCase {
  int preset;
  DWORD background, texel, expected;
};

void PrintTo(const BlendCase& c, std::ostream* os) {
  *os << "preset" << c.preset << "_" << std::hex << c.texel << "_over_" << c.background;
}

// Per channel, in 0..1: preset 1 s*sa + d*da; 2 and 4 s*sa + d*(1-sa);
// 3 s*sa + d*(1-d). The factors apply to alpha too.
DWORD Expected(int preset, DWORD d, DWORD s) {
  float sa = (s >> 24) / 255.0f, da = (d >> 24) / 255.0f;
  DWORD out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    float sc = ((s >> shift) & 0xFF) / 255.0f, dc = ((d >> shift) & 0xFF) / 255.0f;
    // Red of 0xC0FF8000 over 0x80204060 with preset 1: 1 * 0.753 + 0.125 * 0.502 = 0.816, stored
    // as 208.
    float v = preset == 1 ? sc * sa + dc * da : preset == 3 ? sc * sa + dc * (1 - dc) : sc * sa + dc * (1 - sa);
    // The clamp matters for preset 3 with 0xFF000000 over 0x40FFFFFF: alpha comes to 1 + 0.251 *
    // 0.749 = 1.188, which would not fit in eight bits.
    out |= DWORD(std::min(1.0f, v) * 255.0f + 0.5f) << shift;
  }
  return out;
}

class BlendPreset : public DrawTest, public ::testing::WithParamInterface<BlendCase> {
 protected:
  void Preset(int preset) {
    m_device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_device->SetRenderState(D3DRS_DESTBLEND, preset == 1   ? D3DBLEND_DESTALPHA
                                              : preset == 3 ? D3DBLEND_INVDESTCOLOR
                                                            : D3DBLEND_INVSRCALPHA);
    if (preset == 4) {
      m_device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
      m_device->SetRenderState(D3DRS_ALPHAREF, 8);
      m_device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    }
  }
};

TEST_P(BlendPreset, GivesTheExpectedColourOverTheBackground) {
  const BlendCase& c = GetParam();
  Preset(c.preset);
  // The quad carries no vertex colour and lighting is off, so diffuse is opaque white and the
  // texel reaches the blender unchanged.
  IDirect3DTexture9* texture = MakeTexture(4, 4, [&](UINT, UINT) { return c.texel; });
  MakeQuad(-1, -1, 1, 1);
  DrawFrame(c.background, [&] {
    m_device->SetTexture(0, texture);
    DrawQuad();
  });
  texture->Release();
  ExpectPixel(300, 200, c.expected, 3);
}

INSTANTIATE_TEST_SUITE_P(Presets, BlendPreset,
                         ::testing::Values(BlendCase{1, 0x80204060, 0xC0FF8000, Expected(1, 0x80204060, 0xC0FF8000)},
                                           BlendCase{1, 0x00204060, 0x80FFFFFF, Expected(1, 0x00204060, 0x80FFFFFF)},
                                           BlendCase{2, 0xFF204060, 0x80FF8000, Expected(2, 0xFF204060, 0x80FF8000)},
                                           BlendCase{3, 0xFF20C060, 0x80FFFFFF, Expected(3, 0xFF20C060, 0x80FFFFFF)},
                                           BlendCase{3, 0x40FFFFFF, 0xFF000000, Expected(3, 0x40FFFFFF, 0xFF000000)},
                                           BlendCase{4, 0xFF204060, 0x40FF8000, Expected(4, 0xFF204060, 0x40FF8000)}));

TEST_F(BlendPreset, AlphaTestOfPreset4DropsAlphaBelow8) {
  Preset(4);
  // Left half of the texture alpha 7, right half alpha 8.
  IDirect3DTexture9* texture = MakeTexture(2, 1, [](UINT x, UINT) { return x == 0 ? 0x07FFFFFFu : 0x08FFFFFFu; });
  // Point sampling, set by the fixture, splits the window at x = 320 without mixing the two
  // alphas.
  MakeQuad(-1, -1, 1, 1);
  DrawFrame(0x00000000, [&] {
    m_device->SetTexture(0, texture);
    DrawQuad();
  });
  texture->Release();
  // Dropped: the depth buffer is untouched too, so the background stays.
  ExpectPixel(100, 240, 0x00000000u, 0);
  // Alpha 8 gives 0x00080808: colour is 8/255, while alpha is multiplied by itself, to about a
  // quarter of a step, and rounds to 0.
  ExpectPixel(540, 240, Expected(4, 0, 0x08FFFFFF), 1);
  EXPECT_NE(Pixel(540, 240), 0x00000000u);
}

}  // namespace
