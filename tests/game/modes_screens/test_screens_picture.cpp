// The title and result screens drawn on the real device and read back: the
// logo veil, the title's text layer with the best time and "SERVER - OFF",
// the prompt and the confirm's white fade; the result panel with the run's
// time, its seal and grade text, and the name entry layer.
#include <cstring>

#include "picture_fixture.h"
#include "sound_environment.h"

namespace {

using screenstest::PictureFixture;
using screenstest::PixelIs;
using screenstest::Rgb;

// Drives TitleMode and RankMode by counted ticks and checks the picture in two ways. The text
// layers are read back and held against a layer drawn here with the same TextDC calls, and the
// finished frame is sampled at points or counted by colour. Each fixture loads its mode on the
// base fixture's device and textures. The pixel checks look at the last frame drawn, so a change
// of state needs a new DrawFrame before it can be seen.
const Rgb kBlack = {0, 0, 0};
const Rgb kWhiteColour = {255, 255, 255};
const Rgb kLogoColour = {0, 200, 0};
const Rgb kTitleBackground = {0, 0, 120};
const Rgb kTitleTextColour = {200, 0, 0};
const Rgb kPromptColour = {220, 220, 0};

// The GDI lines as they should stand in a layer: a black copy one pixel
// right of and below each, then the line in its colour.
struct Line {
  int x, y;
  const char* face;
  const char* text;
  int height;
  Rgb colour;
};

// Each shadow goes down before its own line, so the coloured glyphs cover it where the two
// overlap. The surface does not go through CopyFromDC, so its bitmap and DC are deleted here,
// after the pixels have been taken out.
std::vector<uint32_t> ReferenceLayer(const std::vector<Line>& lines) {
  TextDC surface;
  TextDC::Create(&surface, 640, 480);
  for (const Line& l : lines) {
    const int n = int(std::strlen(l.text));
    TextDC::PutText(&surface, l.x + 1, l.y + 1, l.face, l.text, n, l.height, 0, 0, 0);
    TextDC::PutText(&surface, l.x, l.y, l.face, l.text, n, l.height, l.colour.r, l.colour.g, l.colour.b);
  }
  std::vector<uint32_t> pixels = PictureFixture::SurfacePixels(surface);
  DeleteObject(surface.bitmap);
  DeleteDC(surface.dc);
  return pixels;
}

// Line keeps only a pointer to its text, so the joined string is static to outlive the return. The
// next call overwrites it: use up one result before asking for another.
std::vector<Line> TitleTopLines(const char* best) {
  static std::string bestLine;
  bestLine = std::string("YOUR BEST TIME - ") + best;
  return {{455, 10, "MS Gothic", bestLine.c_str(), 12, {200, 200, 255}},
          {567, 25, "MS Gothic", "SERVER - OFF", 10, {255, 200, 200}}};
}

// Takes in both lines with their shadows: y 10 with height 12 and y 25 with height 10 both end
// above row 40. Rows below are not compared.
const RECT kTitleTopBand = {0, 0, 640, 40};
const RECT kBestLine = {450, 8, 640, 24};
const RECT kStatusLine = {560, 24, 640, 38};

class TitlePicture : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check
    // Load would go on with a device that may not exist.
    if (HasFatalFailure()) return;
    m_title.Init();
    m_title.Load(&m_device, &m_textures);
    m_title.volume = 0.7f;
  }
  void TearDown() override {
    // The mode is released first, while the device and textures it was loaded with still stand.
    m_title.Release();
    PictureFixture::TearDown();
  }
  TitleMode m_title;
};

TEST_F(TitlePicture, LogoComesOutOfBlack) {
  DrawFrame(m_title);
  ExpectPixel(320, 240, kBlack);
  screenstest::TitleTicks(m_title, 60);  // the phase is past 1: the veil is clear
  DrawFrame(m_title);
  ExpectPixel(320, 240, kLogoColour);
  ExpectPixel(5, 5, kLogoColour);
}

TEST_F(TitlePicture, TextLayerShowsTheStoredBestTimeAndServerOff) {
  // The number is the time's digits run together: 3, 07 and 045 give 307045, not the 187045
  // milliseconds it lasts. It must be written before ReEnter, which reads the best time again.
  ASSERT_TRUE(besttime::Write("00:03:07'045", 307045));
  m_title.ReEnter();
  ASSERT_EQ(m_title.state, TitleMode::kLogo);
  screenstest::TitleTicks(m_title, 203);
  ASSERT_EQ(m_title.state, TitleMode::kMusicStart);  // the title text is still off screen
  DrawFrame(m_title);

  const std::vector<uint32_t> layer = LayerPixels(m_title.textCopy);
  EXPECT_GT(Opaque(layer, kBestLine), 40);
  EXPECT_GT(Opaque(layer, kStatusLine), 20);
  EXPECT_EQ(Differences(layer, ReferenceLayer(TitleTopLines("00:03:07'045")), kTitleTopBand), 0);
  // A different time must differ, which shows that the zero above does not come from a comparison
  // that sees nothing.
  EXPECT_GT(Differences(layer, ReferenceLayer(TitleTopLines("00:00:00'000")), kTitleTopBand), 0);

  ExpectPixel(20, 200, kTitleBackground);
  EXPECT_GT(CountNear(kBestLine, {200, 200, 255}), 40);
  EXPECT_GT(CountNear(kStatusLine, {255, 200, 200}), 20);
}

TEST_F(TitlePicture, WithoutAFileTheLayerShowsTheZeroTime) {
  screenstest::TitleTicks(m_title, 203);
  DrawFrame(m_title);
  EXPECT_EQ(Differences(LayerPixels(m_title.textCopy), ReferenceLayer(TitleTopLines("00:00:00'000")), kTitleTopBand),
            0);
}

TEST_F(TitlePicture, IdleShowsTitleAndPromptThenTheConfirmFadesToWhite) {
  // 203 logo ticks, 1 in kMusicStart, 20 of slide and 101 of blink make 325; one tick fewer would
  // leave blink below 1.
  screenstest::TitleTicks(m_title, 203 + 1 + 20 + 101);  // slid in, prompt at full strength
  ASSERT_EQ(m_title.state, TitleMode::kIdle);
  ASSERT_EQ(m_title.blink, 1.0f);
  DrawFrame(m_title);
  ExpectPixel(480, 100, kTitleTextColour);
  ExpectPixel(470, 240, kPromptColour);
  ExpectPixel(20, 200, kTitleBackground);

  m_title.OnKey(1);
  screenstest::TitleTicks(m_title, 51);
  ASSERT_TRUE(m_title.IsDone());
  DrawFrame(m_title);
  ExpectPixel(20, 200, kWhiteColour);
  ExpectPixel(480, 100, kWhiteColour);
}

class ResultPicture : public PictureFixture {
 protected:
  void SetUp() override {
    PictureFixture::SetUp();
    if (HasFatalFailure()) return;
    m_rank.Init();
    m_rank.Load(&m_device, &m_textures);
    m_rank.volume = 0.7f;
  }
  void TearDown() override {
    m_rank.Release();
    PictureFixture::TearDown();
  }
  RankMode m_rank;
};

// Seal and grade text centres on the screen.
const POINT kSealAt = {496, 360};
const POINT kGradeTextAt = {272, 360};
// The grade sits in one channel in steps of 30: grade 4 gives red 120 and grade 7 gives red 210,
// so a neighbouring grade's seal is 30 off. GradeTextColour does the same in blue.
Rgb SealColour(int grade) { return {30 + 30 * (grade - 1), 200, 30}; }
Rgb GradeTextColour(int grade) { return {200, 30, 30 + 30 * (grade - 1)}; }

TEST_F(ResultPicture, EntersFromWhite) {
  screenstest::EnterResult(m_rank, 0, 0, 5, 0);
  DrawFrame(m_rank);
  ExpectPixel(320, 240, kWhiteColour);
}

TEST_F(ResultPicture, PanelShowsTheRunTimeCountsAndTheGradeSeal) {
  screenstest::EnterResult(m_rank, 0, 3, 7, 45);  // grade 4
  screenstest::RunToCompletePanel(m_rank);
  ASSERT_EQ(m_rank.panel, 1.0f);
  DrawFrame(m_rank);

  const std::vector<uint32_t> layer = LayerPixels(m_rank.resultCopy);
  const std::vector<uint32_t> expected = ReferenceLayer({{332, 122, "Arial", "00:03:07'045", 24, {255, 255, 255}},
                                                         {332, 167, "Arial", "2", 24, {255, 255, 255}},
                                                         {332, 215, "Arial", "5", 24, {255, 255, 255}}});
  const RECT whole = {0, 0, 640, 480};
  EXPECT_GT(Opaque(layer, whole), 200);
  // The whole layer is compared, so text in any other place would fail too.
  EXPECT_EQ(Differences(layer, expected, whole), 0);

  EXPECT_GT(CountNear({332, 122, 520, 150}, kWhiteColour), 60);
  ExpectPixel(kSealAt.x, kSealAt.y, SealColour(4));
  ExpectPixel(kGradeTextAt.x, kGradeTextAt.y, GradeTextColour(4));
  ExpectPixel(320, 36 + 19, {150, 0, 150});  // the title bar
}

TEST_F(ResultPicture, GradeTextWaitsForTheSeal) {
  screenstest::EnterResult(m_rank, 0, 0, 5, 7);  // grade 7
  // These 178 ticks end 25 into a stretch of 51; the 26 ticks further down complete it.
  screenstest::RankTicks(m_rank, 1 + 101 + 51 + 25);
  ASSERT_EQ(m_rank.state, RankMode::kPanel);
  ASSERT_LT(m_rank.panel, 1.0f);
  DrawFrame(m_rank);
  EXPECT_FALSE(PixelIs(Pixel(kGradeTextAt.x, kGradeTextAt.y), GradeTextColour(7)));
  EXPECT_FALSE(PixelIs(Pixel(kSealAt.x, kSealAt.y), SealColour(7)));
  screenstest::RankTicks(m_rank, 26);
  DrawFrame(m_rank);
  ExpectPixel(kGradeTextAt.x, kGradeTextAt.y, GradeTextColour(7));
  ExpectPixel(kSealAt.x, kSealAt.y, SealColour(7));
}

TEST_F(ResultPicture, NameEntryLayerShowsTheTypedNameWithItsCursor) {
  m_rank.offline = false;
  screenstest::EnterResult(m_rank, 0, 1, 0, 0);
  screenstest::RunToCompletePanel(m_rank);
  m_rank.OnKey(1);
  ASSERT_EQ(m_rank.state, RankMode::kNameEntry);
  for (char c : std::string("AC")) m_rank.InputChar(c);
  DrawFrame(m_rank);
  const RECT whole = {0, 0, 640, 480};
  // The cursor is part of the drawn string, so it carries the same shadow and colour as the name.
  EXPECT_EQ(Differences(LayerPixels(m_rank.onlineCopy),
                        ReferenceLayer({{260, 240, "MS Gothic", "AC_", 20, {255, 255, 255}}}), whole),
            0);
  ExpectPixel(200, 200, {40, 40, 40});  // the name panel
}

}  // namespace
