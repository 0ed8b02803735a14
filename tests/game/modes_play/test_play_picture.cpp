// Play frames drawn on the real device and read back: the stage and the
// panel split the screen at 78.5 %, Oruna stands where her lane says, knives
// in flight show, the stock icons and the clock text sit on the panel.
#include "MathUtil.h"
#include "play_fixture.h"

namespace {

using playtest::PlayFixture;
using playtest::Rgb;

using testkit::ColourNear;
using testkit::PixelIs;

// Where a point of the play scene lands on the 640 x 480 screen, through the
// play camera (eye at z -20 looking along +z, 45 degree vertical view).
POINT Project(float x, float y, float z) {
  D3DXMATRIX view, projection, both;
  const D3DXVECTOR3 eye(0.0f, 0.0001f, -20.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  MatrixLookAtLH(&view, &eye, &at, &up);
  MatrixPerspectiveFovLH(&projection, 0.7853982f, 1.3333334f, 1.0f, 800.0f);
  MatrixMultiply(&both, &view, &projection);
  const float cx = x * both._11 + y * both._21 + z * both._31 + both._41;
  const float cy = x * both._12 + y * both._22 + z * both._32 + both._42;
  const float cw = x * both._14 + y * both._24 + z * both._34 + both._44;
  return POINT{static_cast<LONG>((cx / cw + 1.0f) * 320.0f), static_cast<LONG>((1.0f - cy / cw) * 240.0f)};
}

class PlayPicture : public PlayFixture {
 protected:
  std::vector<ScriptEntry> Timeline() const override { return {{0, 2.0f, 0.6f}}; }
};

TEST_F(PlayPicture, StageCoversTheLeftPartAndThePanelTheRight) {
  StartRun();
  Ticks(1);
  DrawFrame();
  // 78.5 % of 640 is 502.4.
  for (int y : {120, 240, 300}) {
    ExpectPixel(4, y, playtest::kStageColour);
    ExpectPixel(498, y, playtest::kStageColour);
    ExpectPixel(507, y, playtest::kPanelColour);
    ExpectPixel(636, y, playtest::kPanelColour);
  }
}

TEST_F(PlayPicture, PanelShowsTheStocksAndTheClockText) {
  StartRun();
  Ticks(1);
  DrawFrame();
  for (int x : {534, 573, 609}) ExpectPixel(x, 451, playtest::kStockColour);

  // The clock text lands near the top of the panel.
  int light = 0;
  for (int y = 20; y < 56; ++y)
    for (int x = 530; x < 640; ++x) light += ColourNear(Pixel(x, y), playtest::kStockColour, 60) ? 1 : 0;
  EXPECT_GT(light, 20) << "no clock text on the panel";

  m_play.SetMouseButton(1, 1);  // a bomb costs a stock
  Ticks(60);
  DrawFrame();
  EXPECT_TRUE(PixelIs(Pixel(609, 451), playtest::kPanelColour)) << "the third icon is gone";
  ExpectPixel(573, 451, playtest::kStockColour);
}

TEST_F(PlayPicture, OrunaStandsAtHerLanesScreenPosition) {
  StartRun();
  const struct {
    BYTE left, right;
    float x;
  } lanes[] = {{1, 0, -35.0f}, {0, 0, -20.0f}, {0, 1, -5.0f}};
  for (const auto& lane : lanes) {
    m_play.SetMouseButton(lane.left, lane.right);
    Ticks(1);
    ASSERT_NE(m_play.GetOruna().GetState(), Oruna::kHit);
    DrawFrame();
    const POINT centre = Project(lane.x, -38.0f, 150.0f);
    const POINT edge = Project(lane.x + 32.0f, -38.0f, 150.0f);  // half of 80 x 0.8
    int first = -1, last = -1;
    for (int x = 0; x < 502; ++x) {
      if (!ColourNear(Pixel(x, centre.y), playtest::kOrunaColour)) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_GE(first, 0) << "Oruna not drawn for lane x " << lane.x;
    EXPECT_NEAR((first + last) / 2.0, centre.x, 2.0) << "lane x " << lane.x;
    EXPECT_NEAR((last - first) / 2.0, edge.x - centre.x, 2.0);
  }
}

TEST_F(PlayPicture, KnivesInFlightAreDrawnWhereTheyFly) {
  srand(1);
  StartRun();
  const KnifeRecord* knife = nullptr;
  for (int tick = 0; tick < 3000 && !knife; ++tick) {
    Ticks(1);
    ASSERT_NE(m_play.GetOruna().GetState(), Oruna::kHit);
    const KnifeMgr& knives = m_play.GetKnives();
    for (DWORD i = 0; i < knives.GetCount(); ++i) {
      const KnifeRecord& k = knives.GetKnife(i);
      if (k.progress > 0.5f && k.progress < 0.7f) knife = &k;
    }
  }
  ASSERT_NE(knife, nullptr) << "no knife thrown";
  DrawFrame();
  const POINT at = Project(knife->position[0], knife->position[1], knife->position[2]);
  // The knife colour under the knife manager's (200, 200, 255) material.
  ExpectPixel(at.x, at.y, Rgb{200, 200, 0});
}

TEST_F(PlayPicture, FadeInStartsFromAWhiteScreen) {
  m_play.Reset();
  m_play.state = PlayMode::kFadeIn;
  Ticks(1);
  DrawFrame();
  const Rgb almostWhite = {250, 250, 250};
  ExpectPixel(100, 240, almostWhite);
  ExpectPixel(600, 240, almostWhite);
}

}  // namespace
