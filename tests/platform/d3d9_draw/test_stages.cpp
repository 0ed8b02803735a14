// The texture-stage cascade: stages without a texture, the texture factor,
// and the operations the device reports in its caps.
#include "draw_fixture.h"

#include <ostream>
#include <string>

namespace {

using drawtest::DrawTest;
using testkit::ColourNear;

// Members follow the order Direct3D 9 lays a flexible-format vertex out in: position, rhw,
// diffuse, then texture coordinates. A member moved or added here needs kStageVertexFvf to change
// with it, or the device reads colours and coordinates from the wrong offsets.
struct StageVertex {
  float x, y, z, rhw;
  DWORD diffuse;
  float u, v;
};
// D3DFVF_XYZRHW marks the positions as window coordinates, so transform and lighting are bypassed
// and the vertex colour enters the cascade unchanged.
constexpr DWORD kStageVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Colour and alpha operation of one stage, each with its two arguments.
struct Stage {
  // All six are DWORDs and the helpers below fill them by position, so a reordering would compile
  // and silently swap operations with arguments.
  DWORD colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
};
// A disabled colour operation ends the cascade at that stage, so the arguments here have no effect
// and a later stage does not run even when it is set up.
constexpr Stage kDisabled = {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT,
                             D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT};

constexpr DWORD kDiffuse = 0x80804020;  // a 0.5, r 0.5, g 0.25, b 0.125
constexpr DWORD kTexel = 0xFF4080C0;    // a 1, r 0.25, g 0.5, b 0.75
constexpr DWORD kFactor = 0x40408080;   // a 0.25, r 0.25, g 0.5, b 0.5

// One cascade and the colour it must leave on screen. Unused stages are filled with kDisabled,
// because Draw programs three stages in every case.
struct StageCase {
  const char* name;
  bool texture;  // kTexel bound on stage 0, nothing on the others
  Stage stages[3];
  DWORD expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StageCase; failures then show the case's name instead of its bytes.
void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

class StageCascade : public DrawTest, public ::testing::WithParamInterface<StageCase> {
 protected:
  // A full-screen quad in the vertex colour, texture coordinates 0..1.
  DWORD Draw(const Stage (&stages)[3], bool withTexture) {
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRS_TEXTUREFACTOR, kFactor);
    // Stage states persist on the device, so all three stages are rewritten on each call; a second
    // Draw in one test would otherwise inherit the previous cascade.
    for (DWORD i = 0; i < 3; ++i) {
      const Stage& s = stages[i];
      m_device->SetTextureStageState(i, D3DTSS_COLOROP, s.colorOp);
      m_device->SetTextureStageState(i, D3DTSS_COLORARG1, s.colorArg1);
      m_device->SetTextureStageState(i, D3DTSS_COLORARG2, s.colorArg2);
      m_device->SetTextureStageState(i, D3DTSS_ALPHAOP, s.alphaOp);
      m_device->SetTextureStageState(i, D3DTSS_ALPHAARG1, s.alphaArg1);
      m_device->SetTextureStageState(i, D3DTSS_ALPHAARG2, s.alphaArg2);
    }
    // With no texture wanted, the null pointer is still bound, which clears stage 0 of whatever an
    // earlier draw left there.
    IDirect3DTexture9* texture = withTexture ? MakeTexture(4, 4, [](UINT, UINT) { return kTexel; }) : nullptr;
    m_device->SetTexture(0, texture);
    // Pixel centres lie on integer coordinates, so the half-pixel shift makes the quad cover
    // pixels 0 to kWidth - 1 and 0 to kHeight - 1 exactly. Every vertex has the same colour, so
    // the result is uniform and one pixel can stand for the quad.
    std::vector<StageVertex> quad = {{-0.5f, -0.5f, 0, 1, kDiffuse, 0, 0},
                                     {kWidth - 0.5f, -0.5f, 0, 1, kDiffuse, 1, 0},
                                     {-0.5f, kHeight - 0.5f, 0, 1, kDiffuse, 0, 1},
                                     {kWidth - 0.5f, kHeight - 0.5f, 0, 1, kDiffuse, 1, 1}};
    // A failed draw is recorded without stopping, so Draw still returns the pixel it finds.
    DrawFrame(0, [&] { EXPECT_EQ(DrawVertices(kStageVertexFvf, D3DPT_TRIANGLESTRIP, 2, quad), D3D_OK); });
    if (texture) texture->Release();
    return Pixel(320, 240);
  }
};

TEST_P(StageCascade, DrawsWhatTheStagesCompute) {
  const StageCase& c = GetParam();
  D3DCAPS9 caps{};
  ASSERT_EQ(m_device->GetDeviceCaps(&caps), D3D_OK);
  // Operation n is reported in bit n - 1 of the caps: D3DTOP_ADD is 7, so its bit is 1 << 6.
  // Disabled stages are checked as well, through bit 0.
  for (const Stage& s : c.stages) {
    EXPECT_TRUE(caps.TextureOpCaps & (1u << (s.colorOp - 1))) << "colour operation " << s.colorOp;
    EXPECT_TRUE(caps.TextureOpCaps & (1u << (s.alphaOp - 1))) << "alpha operation " << s.alphaOp;
  }
  Draw(c.stages, c.texture);
  // The tolerance absorbs rounding: Modulate4x gives 128 * 64 * 4 / 255 = 128.5 in red, which may
  // land on 0x80 or 0x81.
  ExpectPixel(320, 240, c.expected, 2);
}

// SELECTARG1 ignores the second argument, so D3DTA_CURRENT is only a filler. Modifier flags can be
// ORed into either parameter: D3DTA_TFACTOR | D3DTA_COMPLEMENT as colour turns 0x408080 into
// 0xBF7F7F, while a plain alpha argument keeps 0x40.
constexpr Stage Select1(DWORD colour, DWORD alpha) {
  return {D3DTOP_SELECTARG1, colour, D3DTA_CURRENT, D3DTOP_SELECTARG1, alpha, D3DTA_CURRENT};
}
// Alpha goes through the same operation as colour, so expected values must include it. Results
// clamp per channel: adding kDiffuse to itself gives 0xFFFF8040, and kDiffuse minus kFactor gives
// 0x40400000, with green and blue stopping at 0.
constexpr Stage Both(DWORD op, DWORD arg1, DWORD arg2) { return {op, arg1, arg2, op, arg1, arg2}; }

// A stage without a texture still runs; an argument that reads its missing
// texture makes that operation pass the stage's input on.
INSTANTIATE_TEST_SUITE_P(
    WithoutTexture, StageCascade,
    ::testing::Values(
        StageCase{"SelectDiffuse", false, {Select1(D3DTA_DIFFUSE, D3DTA_DIFFUSE), kDisabled, kDisabled}, kDiffuse},
        StageCase{"SelectDiffuseAlphaReplicated",
                  false,
                  {Select1(D3DTA_DIFFUSE | D3DTA_ALPHAREPLICATE, D3DTA_DIFFUSE), kDisabled, kDisabled},
                  0x80808080},
        StageCase{"SecondStageAddsDiffuse",
                  false,
                  {Select1(D3DTA_DIFFUSE, D3DTA_DIFFUSE), Both(D3DTOP_ADD, D3DTA_CURRENT, D3DTA_DIFFUSE), kDisabled},
                  0xFFFF8040},
        StageCase{"MissingTextureReadPassesTheDiffuseOn",
                  false,
                  {Both(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT), Both(D3DTOP_ADD, D3DTA_CURRENT, D3DTA_DIFFUSE),
                   kDisabled},
                  0xFFFF8040},
        StageCase{"StageAfterAStageWithoutTextureRuns",
                  true,
                  {Select1(D3DTA_TEXTURE, D3DTA_TEXTURE), Both(D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT),
                   Select1(D3DTA_CURRENT | D3DTA_COMPLEMENT, D3DTA_CURRENT)},
                  0xFFBF7F3F},
        StageCase{"DisabledStageEndsTheCascade",
                  false,
                  {Select1(D3DTA_DIFFUSE, D3DTA_DIFFUSE), kDisabled, Both(D3DTOP_ADD, D3DTA_CURRENT, D3DTA_DIFFUSE)},
                  kDiffuse}));

// The texture factor against the diffuse colour, on stage 0 and after a
// textured stage.
INSTANTIATE_TEST_SUITE_P(
    TextureFactor, StageCascade,
    ::testing::Values(
        StageCase{"SelectArg2",
                  false,
                  {Both(D3DTOP_SELECTARG2, D3DTA_DIFFUSE, D3DTA_TFACTOR), kDisabled, kDisabled},
                  kFactor},
        StageCase{"Complement",
                  false,
                  {Select1(D3DTA_TFACTOR | D3DTA_COMPLEMENT, D3DTA_TFACTOR), kDisabled, kDisabled},
                  0x40BF7F7F},
        StageCase{
            "Modulate", false, {Both(D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TFACTOR), kDisabled, kDisabled}, 0x20202010},
        StageCase{"Modulate2x",
                  false,
                  {Both(D3DTOP_MODULATE2X, D3DTA_DIFFUSE, D3DTA_TFACTOR), kDisabled, kDisabled},
                  0x40404020},
        StageCase{"Modulate4x",
                  false,
                  {Both(D3DTOP_MODULATE4X, D3DTA_DIFFUSE, D3DTA_TFACTOR), kDisabled, kDisabled},
                  0x80808040},
        StageCase{"Add", false, {Both(D3DTOP_ADD, D3DTA_DIFFUSE, D3DTA_TFACTOR), kDisabled, kDisabled}, 0xC0C0C0A0},
        StageCase{"AddSigned",
                  false,
                  {Both(D3DTOP_ADDSIGNED, D3DTA_DIFFUSE, D3DTA_TFACTOR), kDisabled, kDisabled},
                  0x40404020},
        StageCase{
            "Subtract", false, {Both(D3DTOP_SUBTRACT, D3DTA_DIFFUSE, D3DTA_TFACTOR), kDisabled, kDisabled}, 0x40400000},
        StageCase{
            "ModulateAfterTexture",
            true,
            {Select1(D3DTA_TEXTURE, D3DTA_TEXTURE), Both(D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR), kDisabled},
            0x40104060}));

// An operation or argument the combiner does not offer passes the stage's
// input on and says so once.
TEST_F(StageCascade, WhatIsNotOfferedPassesTheInputOnAndSaysSoOnce) {
  // This test is not parameterised and so cannot call GetParam; it brings its own table.
  struct Unoffered {
    Stage stage;
    const char* warning;
  };
  const Unoffered cases[] = {
      {Both(D3DTOP_DOTPRODUCT3, D3DTA_DIFFUSE, D3DTA_TFACTOR),
       "d3d9: texture operation 24 is not supported by this Direct3D 9 device; the stage passes its input on\n"},
      {Both(D3DTOP_ADD, D3DTA_SPECULAR, D3DTA_SPECULAR),
       "d3d9: texture stage argument 4 is not supported by this Direct3D 9 device; it reads the previous stage's "
       "result\n"},
  };
  for (const Unoffered& c : cases) {
    // Stage 0 puts the diffuse colour into the cascade, giving the stage under test a known input
    // to pass on.
    const Stage stages[3] = {Select1(D3DTA_DIFFUSE, D3DTA_DIFFUSE), c.stage, kDisabled};
    // The capture spans both draws and the text is compared exactly, so a repeated warning, or one
    // for colour and another for alpha, would fail.
    testing::internal::CaptureStderr();
    DWORD first = Draw(stages, false), second = Draw(stages, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
    // The unoffered operation leaves kDiffuse as it was. With the unoffered argument the addition
    // still runs, both arguments reading the previous result, so kDiffuse is doubled to
    // 0xFFFF8040.
    EXPECT_TRUE(ColourNear(first, c.stage.colorOp == D3DTOP_ADD ? 0xFFFF8040 : kDiffuse, 2)) << std::hex << first;
    EXPECT_EQ(first, second);
  }
}

}  // namespace
