// RenderDevice on the real OpenGL-backed device: creation, start states,
// presets and the frame's clear.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "RenderDevice.h"
#include "real_device.h"

namespace {

// Creates a RenderDevice on a live window for each fixture test, then reads states and pixels back
// through its Direct3D device to see what each call left behind. Single getters check named
// states, while a snapshot of all the readable slots shows that a call changed nothing. The window
// must be stored in the RenderDevice before Initialize, and Terminate runs before the window
// closes. The creation failure is tested without the fixture, since it needs a RenderDevice that
// has no window.
constexpr int kClientWidth = 640, kClientHeight = 480;

// Values are compared by position, so two snapshots match only if they were filled in the same
// order.
struct StateSnapshot {
  std::vector<DWORD> values;
  bool operator==(const StateSnapshot& other) const { return values == other.values; }
};

class RenderDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_window = testkit::OpenClientWindow("RDTEST", "rd", kClientWidth, kClientHeight,
                                         WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | 0x8);
    ASSERT_NE(m_window, nullptr);
    m_rd = RenderDevice{};
    m_rd.window = m_window;
    // The back buffer takes the client area whatever these say.
    m_rd.width = 17;
    m_rd.height = 9;
    m_rd.windowed = 1;
    ASSERT_TRUE(m_rd.Initialize());
  }
  void TearDown() override {
    // The result is ignored because a test may have terminated the device already, in which case
    // this call returns false.
    m_rd.Terminate();
    testkit::CloseWindowAndClass(m_window, "RDTEST");
  }

  DWORD rs(D3DRENDERSTATETYPE state) {
    // Starting from 0 gives a fixed result for a state the getter does not write, which keeps
    // snapshots comparable.
    DWORD v = 0;
    m_rd.device->GetRenderState(state, &v);
    return v;
  }
  DWORD tss(DWORD stage, D3DTEXTURESTAGESTATETYPE type) {
    DWORD v = 0;
    m_rd.device->GetTextureStageState(stage, type, &v);
    return v;
  }
  DWORD samp(DWORD stage, D3DSAMPLERSTATETYPE type) {
    DWORD v = 0;
    m_rd.device->GetSamplerState(stage, type, &v);
    return v;
  }
  // Collects 256 render states, 8 x 33 stage states and 8 x 14 sampler states, 632 values in all.
  // The loops run over plain indices, so numbers without a named state are read too.
  StateSnapshot snapshot() {
    StateSnapshot s;
    for (DWORD i = 0; i < 256; ++i) s.values.push_back(rs(D3DRENDERSTATETYPE(i)));
    for (DWORD stage = 0; stage < 8; ++stage)
      for (DWORD i = 0; i < 33; ++i) s.values.push_back(tss(stage, D3DTEXTURESTAGESTATETYPE(i)));
    for (DWORD stage = 0; stage < 8; ++stage)
      for (DWORD i = 0; i < 14; ++i) s.values.push_back(samp(stage, D3DSAMPLERSTATETYPE(i)));
    return s;
  }

  HWND m_window = nullptr;
  RenderDevice m_rd;
};

TEST_F(RenderDeviceTest, InitializeLeavesTheStartStates) {
  EXPECT_EQ(m_rd.active, 1);
  EXPECT_EQ(m_rd.direct3d, nullptr);
  EXPECT_EQ(rs(D3DRS_ZENABLE), DWORD(D3DZB_TRUE));
  // Direct3D itself starts with D3DCULL_CCW and lighting on, so these two values show that
  // Initialize has set them.
  EXPECT_EQ(rs(D3DRS_CULLMODE), DWORD(D3DCULL_CW));
  EXPECT_EQ(rs(D3DRS_LIGHTING), DWORD(FALSE));
  EXPECT_EQ(rs(D3DRS_SPECULARENABLE), DWORD(FALSE));
  EXPECT_EQ(rs(D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
  EXPECT_EQ(rs(D3DRS_ALPHATESTENABLE), DWORD(FALSE));
  for (DWORD stage = 0; stage < 4; ++stage) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(tss(stage, D3DTSS_COLOROP), DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(tss(stage, D3DTSS_COLORARG1), DWORD(D3DTA_TEXTURE));
    EXPECT_EQ(tss(stage, D3DTSS_COLORARG2), DWORD(D3DTA_DIFFUSE));
    EXPECT_EQ(tss(stage, D3DTSS_ALPHAOP), DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(tss(stage, D3DTSS_ALPHAARG1), DWORD(D3DTA_TEXTURE));
    EXPECT_EQ(tss(stage, D3DTSS_ALPHAARG2), DWORD(D3DTA_CURRENT));  // not touched
    EXPECT_EQ(samp(stage, D3DSAMP_MINFILTER), DWORD(D3DTEXF_POINT));
    EXPECT_EQ(samp(stage, D3DSAMP_MAGFILTER), DWORD(D3DTEXF_POINT));
    EXPECT_EQ(samp(stage, D3DSAMP_MIPFILTER), DWORD(D3DTEXF_POINT));
    EXPECT_EQ(samp(stage, D3DSAMP_ADDRESSU), DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(samp(stage, D3DSAMP_ADDRESSV), DWORD(D3DTADDRESS_WRAP));
  }
  // Stage 4 still has Direct3D's default, so the setup covers stages 0 to 3 only.
  EXPECT_EQ(tss(4, D3DTSS_COLOROP), DWORD(D3DTOP_DISABLE));
}

TEST_F(RenderDeviceTest, UnknownPresetsChangeNothing) {
  StateSnapshot before = snapshot();
  m_rd.SetBlendMode(7);
  m_rd.SetBlendMode(0xFFFF);
  // Neither the filter preset nor the address preset is known here, so neither half of the call
  // may take effect.
  m_rd.SetSamplerMode(0, 3, 2);
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(RenderDeviceTest, AlphaTestOfPresetFourStaysUntilPresetZero) {
  // This preset turns the alpha test on with reference 8 and GREATEREQUAL: alpha 8 passes, 7 does
  // not. The presets in the loop change the blending but must leave that test alone.
  m_rd.SetBlendMode(kBlendAlphaTested);
  for (uint16_t preset : {kBlendDestAlpha, kBlendAlpha, kBlendInvDestColor}) {
    SCOPED_TRACE(preset);
    m_rd.SetBlendMode(preset);
    EXPECT_EQ(rs(D3DRS_ALPHATESTENABLE), DWORD(TRUE));
    EXPECT_EQ(rs(D3DRS_ALPHAREF), 8u);
    EXPECT_EQ(rs(D3DRS_ALPHAFUNC), DWORD(D3DCMP_GREATEREQUAL));
  }
  // The loop ended on kBlendInvDestColor, so its destination factor is the one in force.
  EXPECT_EQ(rs(D3DRS_DESTBLEND), DWORD(D3DBLEND_INVDESTCOLOR));
  m_rd.SetBlendMode(kBlendOpaque);
  EXPECT_EQ(rs(D3DRS_ALPHATESTENABLE), DWORD(FALSE));
  EXPECT_EQ(rs(D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
}

TEST_F(RenderDeviceTest, SamplerPresetsSetFiltersAndAddressing) {
  m_rd.SetSamplerMode(0, kFilterLinear, kAddressClamp);
  EXPECT_EQ(samp(0, D3DSAMP_MINFILTER), DWORD(D3DTEXF_LINEAR));
  EXPECT_EQ(samp(0, D3DSAMP_MIPFILTER), DWORD(D3DTEXF_LINEAR));
  EXPECT_EQ(samp(0, D3DSAMP_ADDRESSU), DWORD(D3DTADDRESS_CLAMP));
  m_rd.SetSamplerMode(0, kFilterPointNoMip, 5);  // address preset 5 leaves the clamp
  EXPECT_EQ(samp(0, D3DSAMP_MAGFILTER), DWORD(D3DTEXF_POINT));
  EXPECT_EQ(samp(0, D3DSAMP_MIPFILTER), DWORD(D3DTEXF_NONE));
  // The first call set V to clamp together with U, and the second must not disturb it.
  EXPECT_EQ(samp(0, D3DSAMP_ADDRESSV), DWORD(D3DTADDRESS_CLAMP));
}

TEST_F(RenderDeviceTest, ClearGivesTransparentBlackOverTheClientArea) {
  // Fills the buffer with opaque white first, so that zero pixels can only come from the Clear
  // under test.
  m_rd.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
  ASSERT_TRUE(m_rd.Clear());
  testkit::BackBuffer frame = testkit::ReadBackBuffer(m_rd.device);
  // SetUp asked for 17 x 9, so reading 640 x 480 proves that the client area decided the size.
  EXPECT_EQ(frame.width, UINT(kClientWidth));
  EXPECT_EQ(frame.height, UINT(kClientHeight));
  // An empty read-back would leave the count below at 0 and pass unnoticed.
  ASSERT_FALSE(frame.pixels.empty());
  // Counting gives one failure with a total instead of up to 307,200 separate ones.
  int wrong = 0;
  for (DWORD pixel : frame.pixels) wrong += pixel != 0;
  EXPECT_EQ(wrong, 0);
}

TEST_F(RenderDeviceTest, FramePresentsAndTerminateReleasesOnce) {
  EXPECT_TRUE(m_rd.BeginScene());
  EXPECT_TRUE(m_rd.EndScene());
  EXPECT_TRUE(m_rd.Present());
  EXPECT_EQ(m_rd.active, 1);
  EXPECT_TRUE(m_rd.Terminate());
  EXPECT_EQ(m_rd.device, nullptr);
  EXPECT_EQ(m_rd.active, 0);
  // With the device already released, a second call has nothing to do and reports false.
  EXPECT_FALSE(m_rd.Terminate());
}

TEST_F(RenderDeviceTest, FailedPresentClearsTheActiveFlag) {
  DestroyWindow(m_window);  // the device has nothing left to present into
  // Keeps TearDown from passing on a handle that is no longer valid.
  m_window = nullptr;
  EXPECT_FALSE(m_rd.Present());
  EXPECT_EQ(m_rd.active, 0);
}

TEST(RenderDeviceCreate, WithoutAWindowNothingIsCreated) {
  // Value-initialisation leaves the window null, which is what makes Initialize fail. Nothing was
  // created, so no Terminate follows.
  RenderDevice rd{};
  EXPECT_FALSE(rd.Initialize());
  EXPECT_EQ(rd.device, nullptr);
  EXPECT_EQ(rd.direct3d, nullptr);
  EXPECT_EQ(rd.active, 0);
}

}  // namespace
