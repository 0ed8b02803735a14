// Every image the game adds, in both editions: name, real format, size, and
// transparency where the game's blending needs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <set>

#include "DataFiles.h"
#include "image_decode.h"
#include "user_icon_file.h"

namespace {

enum Alpha { Opaque, Transparent, Either };

struct Expected {
  std::string name;
  int width, height;
  Alpha alpha;
};

std::vector<Expected> AllImages() {
  std::vector<Expected> v = {
      {"white.jpg", 275, 325, Opaque},           {"eff_1.bmp", 256, 256, Transparent},
      {"eff_2.bmp", 256, 256, Transparent},      {"Logo.jpg", 640, 480, Opaque},
      {"titleBG.jpg", 640, 480, Opaque},         {"titleKEY.tga", 310, 38, Transparent},
      {"endBG.jpg", 640, 480, Opaque},           {"endBG2.tga", 640, 480, Transparent},
      {"rankTitle.tga", 310, 38, Transparent},   {"rankKey.tga", 492, 48, Transparent},
      {"rankFace.tga", 141, 153, Transparent},   {"rankTxt_7.tga", 175, 111, Transparent},
      {"rankRanking.tga", 492, 48, Transparent}, {"rankTag.tga", 320, 140, Transparent},
      {"rankTop10.tga", 553, 273, Transparent},  {"rankYours.tga", 553, 54, Transparent},
      {"Magic.bmp", 256, 256, Transparent},      {"Knife_r.bmp", 64, 64, Transparent},
      {"Knife_g.bmp", 64, 64, Transparent},      {"Knife_b.bmp", 64, 64, Transparent},
      {"Knife_a.bmp", 64, 64, Transparent},      {"interface.jpg", 140, 480, Opaque},
      {"stage.jpg", 500, 480, Opaque},           {"tokei_bg1.bmp", 500, 480, Either},
      {"tokei_bg2.bmp", 600, 600, Transparent},
  };
  for (const char* j : {"", "J"}) {
    const std::string s = j;
    v.push_back({"titleTXT" + s + ".tga", 281, 159, Transparent});
    v.push_back({"version" + s + ".tga", 640, 480, Transparent});
    v.push_back({"rankTime" + s + ".tga", 410, s.empty() ? 49 : 48, Transparent});
    v.push_back({"rankOruna" + s + ".tga", 420, s.empty() ? 49 : 48, Transparent});
    v.push_back({"rankMireva" + s + ".tga", 420, 48, Transparent});
    for (int i = 1; i <= 7; ++i) v.push_back({"rankSeal_" + std::to_string(i) + s + ".tga", 151, 154, Transparent});
    for (int i = 1; i <= 6; ++i) v.push_back({"rankTxt_" + std::to_string(i) + s + ".tga", 175, 111, Transparent});
  }
  for (int i = 1; i <= 12; ++i) v.push_back({"oruna1_" + std::to_string(i) + ".bmp", 256, 256, Transparent});
  for (int i = 1; i <= 12; ++i) v.push_back({"Mireva_1_" + std::to_string(i) + ".bmp", 128, 128, Transparent});
  for (int i = 1; i <= 3; ++i) v.push_back({"stock" + std::to_string(i) + ".bmp", 64, 64, Transparent});
  return v;
}

d3dx::DecodedImage Decode(const std::string& name) {
  std::vector<uint8_t> bytes = ReadAll(GamePath("DAT/" + name));
  d3dx::DecodedImage img;
  EXPECT_TRUE(d3dx::decodeImage(bytes.data(), bytes.size(), img)) << name;
  return img;
}

uint32_t AlphaAt(const d3dx::DecodedImage& img, int x, int y) { return img.pixels[size_t(y) * img.width + x] >> 24; }

}  // namespace

TEST(GameImages, EveryImageHasItsNameFormatAndSize) {
  const auto all = AllImages();
  EXPECT_EQ(all.size(), 88u);  // the 70 of the standard edition and 18 J variants
  for (const auto& e : all) {
    SCOPED_TRACE(e.name);
    std::vector<uint8_t> bytes = ReadAll(GamePath("DAT/" + e.name));
    ASSERT_GT(bytes.size(), 18u);
    const std::string ext = e.name.substr(e.name.size() - 3);
    if (ext == "jpg") {
      EXPECT_EQ(bytes[0], 0xFF);
      EXPECT_EQ(bytes[1], 0xD8);
      EXPECT_EQ(d3dx::detectImageType(bytes.data(), bytes.size()), d3dx::ImageFileType::Jpeg);
    } else if (ext == "bmp") {
      EXPECT_EQ(bytes[0], 'B');
      EXPECT_EQ(bytes[1], 'M');
      EXPECT_EQ(U16(bytes, 28), e.alpha == Transparent ? 32 : 24);  // bits per pixel
    } else {
      EXPECT_EQ(bytes[2], 2);    // uncompressed true colour
      EXPECT_EQ(bytes[16], 32);  // with an alpha channel
    }
    d3dx::DecodedImage img;
    ASSERT_TRUE(d3dx::decodeImage(bytes.data(), bytes.size(), img));
    EXPECT_EQ(img.width, e.width);
    EXPECT_EQ(img.height, e.height);
    if (e.alpha == Opaque) {
      EXPECT_FALSE(img.hasAlpha);
    } else if (e.alpha == Transparent) {
      EXPECT_TRUE(img.hasAlpha);
    }
  }
}

TEST(GameImages, WhiteIsPureWhite) {
  d3dx::DecodedImage img = Decode("white.jpg");
  for (uint32_t p : img.pixels) ASSERT_EQ(p & 0xFFFFFF, 0xFFFFFFu);
}

TEST(GameImages, SpritesAreCutOutOfATransparentGround) {
  // Alpha-tested sprites: clear corners, a solid body.
  for (const std::string name : {"oruna1_1.bmp", "oruna1_12.bmp", "Mireva_1_1.bmp", "Mireva_1_12.bmp", "Knife_r.bmp",
                                 "stock1.bmp", "rankSeal_1.tga", "rankFace.tga", "tokei_bg2.bmp", "Magic.bmp"}) {
    SCOPED_TRACE(name);
    d3dx::DecodedImage img = Decode(name);
    ASSERT_TRUE(img.hasAlpha);
    const int w = img.width - 1, h = img.height - 1;
    for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}}) EXPECT_EQ(AlphaAt(img, x, y), 0u);
    size_t solid = std::count_if(img.pixels.begin(), img.pixels.end(), [](uint32_t p) { return (p >> 24) == 255; });
    EXPECT_GT(solid, img.pixels.size() / 20);
  }
}

TEST(GameImages, KnifeTrailHasASolidCore) {
  // The trail is drawn at a material alpha of at most 12 under an alpha test
  // of 8, so only texels of full alpha can show.
  d3dx::DecodedImage img = Decode("Knife_a.bmp");
  EXPECT_EQ(AlphaAt(img, 32, 32), 255u);
  EXPECT_EQ(AlphaAt(img, 32, 20), 255u);
  EXPECT_EQ(AlphaAt(img, 0, 0), 0u);
}

TEST(GameImages, AnimationFramesAreAllDifferent) {
  for (const std::string prefix : {"oruna1_", "Mireva_1_"}) {
    std::set<std::vector<uint32_t>> frames;
    for (int i = 1; i <= 12; ++i) frames.insert(Decode(prefix + std::to_string(i) + ".bmp").pixels);
    EXPECT_EQ(frames.size(), 12u) << prefix;
  }
}

TEST(GameImages, EditionsDifferInTheirText) {
  for (const std::string base : {"titleTXT", "rankTime", "rankSeal_1", "rankTxt_1"}) {
    d3dx::DecodedImage a = Decode(base + ".tga"), b = Decode(base + "J.tga");
    if (a.width == b.width && a.height == b.height) {
      EXPECT_NE(a.pixels, b.pixels) << base;
    }
  }
}

// Where the game's text lands on the art, in screen pixels.
constexpr double kPanelLeft = 0.785 * 640, kPanelScale = (640 - kPanelLeft) / 140;  // interface.jpg, 140 wide
constexpr int kClockTextLeft = 547, kClockTextRight = 626, kClockTextRow = 38;
constexpr int kPromptLeft = 315, kPromptRight = 625, kPromptTop = 221, kPromptBottom = 259;  // titleKEY.tga

TEST(GameImages, PanelClockWellIsCentredOnTheClockText) {
  d3dx::DecodedImage panel = Decode("interface.jpg");
  auto brightness = [&](int screenX) {
    const uint32_t p = panel.pixels[size_t(kClockTextRow) * panel.width + size_t((screenX - kPanelLeft) / kPanelScale)];
    return int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255);
  };
  // The dark well runs from its left rim to its right rim, the text between.
  constexpr int kDark = 60;
  int left = kClockTextLeft, right = kClockTextRight;
  while (left > kPanelLeft && brightness(left - 1) < kDark) --left;
  while (right < 639 && brightness(right + 1) < kDark) ++right;
  const int roomLeft = kClockTextLeft - left, roomRight = right - kClockTextRight;
  EXPECT_GE(roomLeft, 4);
  EXPECT_GE(roomRight, 4);
  EXPECT_LE(std::abs(roomLeft - roomRight), 2) << "room left " << roomLeft << ", right " << roomRight;
}

TEST(GameImages, TitlePromptStandsClearOfTheTowerClock) {
  // No lit clock face (warm yellow) behind "CLICK OR PRESS ANY KEY".
  d3dx::DecodedImage bg = Decode("titleBG.jpg");
  int lit = 0;
  for (int y = kPromptTop; y <= kPromptBottom; ++y)
    for (int x = kPromptLeft; x <= kPromptRight; ++x) {
      const uint32_t p = bg.pixels[size_t(y) * bg.width + size_t(x)];
      const int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
      lit += r > 200 && g > 170 && b < 180;
    }
  EXPECT_EQ(lit, 0);
}

TEST(WindowResources, IconAndCursorFilesHoldImagesWithAlpha) {
  // the icon's largest size is the one a desktop gets; the cursor is the standard 32x32
  user32::IconImage icon, cursor;
  ASSERT_TRUE(user32::readIconFile(GamePath("RES/119.ico"), false, icon));
  EXPECT_EQ(icon.width, 64);
  EXPECT_EQ(icon.height, 64);
  EXPECT_EQ(icon.pixels[0] >> 24, 0u);               // a round emblem: clear corners
  EXPECT_EQ(icon.pixels[32 * 64 + 32] >> 24, 255u);  // an opaque middle
  ASSERT_TRUE(user32::readIconFile(GamePath("RES/102.cur"), true, cursor));
  EXPECT_EQ(cursor.width, 32);
  EXPECT_EQ(cursor.height, 32);
  // the hot spot is the arrow's tip
  EXPECT_EQ(cursor.hotX, 1);
  EXPECT_EQ(cursor.hotY, 1);
  EXPECT_GT(cursor.pixels[2 * 32 + 1] >> 24, 0u);
  EXPECT_EQ(cursor.pixels[31 * 32 + 31] >> 24, 0u);
}

TEST(GameImages, ImagesAreTheRightWayUp) {
  // A knife flies along its blade: at rotation 0 it falls, so the tip is at the bottom.
  d3dx::DecodedImage knife = Decode("Knife_r.bmp");
  auto brightness = [](uint32_t p) { return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255); };
  EXPECT_GT(brightness(knife.pixels[44 * 64 + 30]), 600u);  // the steel blade
  EXPECT_LT(brightness(knife.pixels[10 * 64 + 32]), 450u);  // the dark handle
  // the result veil: panels behind the labels (top) and the grade (bottom), a gap between
  d3dx::DecodedImage veil = Decode("endBG2.tga");
  EXPECT_GT(AlphaAt(veil, 320, 202), 200u);
  EXPECT_LT(AlphaAt(veil, 320, 276), 100u);
}

namespace {

int Luma(uint32_t p) { return (299 * int((p >> 16) & 255) + 587 * int((p >> 8) & 255) + 114 * int(p & 255)) / 1000; }

// The result prompt "rankKey.tga" on the screen, and the margin around it
// that stays plain.
constexpr int kResultPromptLeft = 455, kResultPromptTop = 444, kResultPromptWidth = 178, kResultPromptHeight = 25;
constexpr int kPlainMargin = 3;
constexpr int kStrongStep = 40;  // luminance levels between neighbouring pixels

// Neighbouring pixels (across and down) inside the rectangle whose luminance
// differs by more than a strong step.
int StrongSteps(const std::vector<uint32_t>& screen, int left, int top, int right, int bottom) {
  int steps = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const int here = Luma(screen[size_t(y) * 640 + x]);
      if (x < right && std::abs(here - Luma(screen[size_t(y) * 640 + x + 1])) > kStrongStep) ++steps;
      if (y < bottom && std::abs(here - Luma(screen[size_t(y + 1) * 640 + x])) > kStrongStep) ++steps;
    }
  return steps;
}

struct Box {
  int x0, y0, x1, y1;
  int Width() const { return x1 - x0 + 1; }
  int Height() const { return y1 - y0 + 1; }
};

// The pieces of ink (4-connected pixels that `ink` picks) inside the window,
// left to right; specks smaller than minArea pixels are dropped.
std::vector<Box> InkPieces(const d3dx::DecodedImage& img, const std::function<bool(uint32_t)>& ink, Box window,
                           int minArea) {
  std::vector<int> seen(img.pixels.size(), 0);
  std::vector<Box> pieces;
  for (int y = window.y0; y <= window.y1; ++y)
    for (int x = window.x0; x <= window.x1; ++x) {
      const size_t at = size_t(y) * img.width + x;
      if (seen[at] || !ink(img.pixels[at])) continue;
      Box b{x, y, x, y};
      int area = 0;
      std::vector<std::pair<int, int>> todo{{x, y}};
      seen[at] = 1;
      while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        ++area;
        b = {std::min(b.x0, px), std::min(b.y0, py), std::max(b.x1, px), std::max(b.y1, py)};
        for (auto [nx, ny] : {std::pair{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}}) {
          if (nx < window.x0 || nx > window.x1 || ny < window.y0 || ny > window.y1) continue;
          const size_t n = size_t(ny) * img.width + nx;
          if (!seen[n] && ink(img.pixels[n])) {
            seen[n] = 1;
            todo.push_back({nx, ny});
          }
        }
      }
      if (area >= minArea) pieces.push_back(b);
    }
  std::sort(pieces.begin(), pieces.end(), [](const Box& a, const Box& b) { return a.x0 < b.x0; });
  return pieces;
}

Box Whole(const d3dx::DecodedImage& img) { return {0, 0, img.width - 1, img.height - 1}; }

// How much of a pixel the light fill of lettering covers, from its green
// channel over a dark outline or ground.
double FillCover(uint32_t p) {
  constexpr double kDark = 20, kLight = 240;
  return (p >> 24) < 200 ? 0 : std::clamp((((p >> 8) & 255) - kDark) / (kLight - kDark), 0.0, 1.0);
}

// The size of a piece of fill as the screen shows it, the texture being
// stretched over drawnW x drawnH pixels. Both extents are measured to
// a fraction of a pixel: each row and column counts with the most of it the
// fill covers, over the piece and the antialiased pixels around it.
struct Extent {
  double width, height;  // screen pixels
};
Extent ScreenExtent(const Box& b, const d3dx::DecodedImage& img, double drawnW, double drawnH,
                    const std::function<double(uint32_t)>& cover = FillCover) {
  const int x0 = std::max(b.x0 - 1, 0), x1 = std::min(b.x1 + 1, img.width - 1);
  const int y0 = std::max(b.y0 - 1, 0), y1 = std::min(b.y1 + 1, img.height - 1);
  std::vector<double> columns(size_t(x1 - x0 + 1), 0.0), rows(size_t(y1 - y0 + 1), 0.0);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double c = cover(img.pixels[size_t(y) * img.width + x]);
      columns[size_t(x - x0)] = std::max(columns[size_t(x - x0)], c);
      rows[size_t(y - y0)] = std::max(rows[size_t(y - y0)], c);
    }
  const double w = std::accumulate(columns.begin(), columns.end(), 0.0);
  const double h = std::accumulate(rows.begin(), rows.end(), 0.0);
  return {w * drawnW / img.width, h * drawnH / img.height};
}
double ScreenAspect(const Box& b, const d3dx::DecodedImage& img, double drawnW, double drawnH) {
  const Extent e = ScreenExtent(b, img, drawnW, drawnH);
  return e.height / e.width;
}
Box Union(const std::vector<Box>& pieces) {
  Box u = pieces.front();
  for (const Box& b : pieces)
    u = {std::min(u.x0, b.x0), std::min(u.y0, b.y0), std::max(u.x1, b.x1), std::max(u.y1, b.y1)};
  return u;
}

// The light fill of the lettering (white or cream), not its dark outline, its glow or gold ornaments.
bool LightFill(uint32_t p) {
  return (p >> 24) > 200 && ((p >> 16) & 255) > 170 && ((p >> 8) & 255) > 170 && (p & 255) > 130;
}

// Each letter's on-screen height over width, by letter, from a line of
// capitals whose letters are each one piece of fill.
std::map<char, std::vector<double>> LetterAspects(const std::string& name, const std::string& text, double drawnW,
                                                  double drawnH, const std::function<bool(uint32_t)>& ink) {
  d3dx::DecodedImage img = Decode(name);
  std::string letters;
  for (char c : text)
    if (c != ' ') letters += c;
  const std::vector<Box> pieces = InkPieces(img, ink, Whole(img), 12);
  std::map<char, std::vector<double>> aspects;
  EXPECT_GE(pieces.size(), letters.size()) << name;
  for (size_t i = 0; i < letters.size() && i < pieces.size(); ++i)
    aspects[letters[i]].push_back(ScreenAspect(pieces[i], img, drawnW, drawnH));
  return aspects;
}

double Mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / v.size(); }

}  // namespace

TEST(GameImages, ResultPromptStandsOnPlainGround) {
  // The screen under the prompt as the result screen draws it: the
  // background, then the veil at half strength.
  d3dx::DecodedImage bg = Decode("endBG.jpg"), veil = Decode("endBG2.tga");
  std::vector<uint32_t> screen(bg.pixels.size());
  for (size_t i = 0; i < screen.size(); ++i) {
    const double a = (veil.pixels[i] >> 24) / 255.0 * 128 / 255;
    uint32_t out = 0xFF000000;
    for (int shift : {16, 8, 0}) {
      const double c = ((veil.pixels[i] >> shift) & 255) * a + ((bg.pixels[i] >> shift) & 255) * (1 - a);
      out |= uint32_t(c + 0.5) << shift;
    }
    screen[i] = out;
  }
  const int left = kResultPromptLeft - kPlainMargin, top = kResultPromptTop - kPlainMargin;
  const int right = kResultPromptLeft + kResultPromptWidth - 1 + kPlainMargin;
  const int bottom = kResultPromptTop + kResultPromptHeight - 1 + kPlainMargin;
  // no panel frame (gold) there
  int frame = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const uint32_t p = veil.pixels[size_t(y) * 640 + x];
      const int r = int((p >> 16) & 255), b = int(p & 255);
      frame += (p >> 24) > 40 && r > 120 && r - b > 60;
    }
  EXPECT_EQ(frame, 0);
  // and no panel edge either: the veil adds no sharp detail to the background's own
  const int own = StrongSteps(bg.pixels, left, top, right, bottom);
  EXPECT_LE(StrongSteps(screen, left, top, right, bottom), own);
  EXPECT_LE(own, 16);
}

TEST(GameImages, StretchedLetteringKeepsItsShapeOnScreen) {
  // Textures drawn at another aspect than their own hold their lettering
  // pre-stretched: on screen, each letter has the height-to-width ratio the
  // same letter has in the title's prompt, which is drawn at its own size.
  const auto reference = LetterAspects("titleKEY.tga", "CLICK OR PRESS ANY KEY", 310, 38, LightFill);
  struct Case {
    const char* name;
    const char* text;
    double drawnW, drawnH;
  };
  for (const Case& c : {Case{"rankKey.tga", "PRESS ANY KEY", 178, 25}, Case{"rankTitle.tga", "RESULT", 484, 38},
                        Case{"rankRanking.tga", "RANKING", 484, 38}, Case{"rankTime.tga", "SURVIVAL TIME", 396, 35},
                        Case{"rankOruna.tga", "BOMBS USED", 407, 35}, Case{"rankMireva.tga", "SPELLS CAST", 407, 35}}) {
    SCOPED_TRACE(c.name);
    std::vector<double> ratios;
    for (const auto& [letter, aspects] : LetterAspects(c.name, c.text, c.drawnW, c.drawnH, LightFill))
      if (reference.count(letter)) ratios.push_back(Mean(aspects) / Mean(reference.at(letter)));
    ASSERT_GE(ratios.size(), 3u);
    EXPECT_NEAR(Mean(ratios), 1.0, 0.1);
    for (double r : ratios) EXPECT_NEAR(r, 1.0, 0.15);
  }
}

TEST(GameImages, StockIconLetterKeepsItsShapeOnScreen) {
  // The "B" of the stock icons (64 x 64, drawn at 51.2 x 57.6) against the
  // same letter of the panel's "BOMB" label, drawn at nearly its own size
  // (interface.jpg, 140 wide, drawn 137.6 wide). The title's prompt has no B.
  auto dark = [](uint32_t p) { return (p >> 24) > 200 && Luma(p) < 60; };
  auto darkCover = [](uint32_t p) { return (p >> 24) < 200 ? 0.0 : std::clamp((170.0 - Luma(p)) / 140, 0.0, 1.0); };
  auto gold = [](uint32_t p) { return ((p >> 16) & 255) > 150 && ((p >> 8) & 255) > 110 && (p & 255) < 150; };
  auto goldCover = [](uint32_t p) { return std::clamp((((p >> 8) & 255) - 30.0) / (194 - 30), 0.0, 1.0); };
  d3dx::DecodedImage panel = Decode("interface.jpg");
  const std::vector<Box> bomb = InkPieces(panel, gold, {40, 396, 100, 414}, 8);
  ASSERT_GE(bomb.size(), 2u);  // the first and the last letter are the B's
  double reference = 0;
  for (const Box& b : {bomb.front(), bomb.back()}) {
    const Extent e = ScreenExtent(b, panel, 137.6, 480, goldCover);
    reference += e.height / e.width / 2;
  }
  for (int i = 1; i <= 3; ++i) {
    const std::string name = "stock" + std::to_string(i) + ".bmp";
    SCOPED_TRACE(name);
    d3dx::DecodedImage icon = Decode(name);
    std::vector<Box> pieces = InkPieces(icon, dark, {23, 22, 41, 45}, 8);
    ASSERT_FALSE(pieces.empty());
    const Box letter = *std::max_element(pieces.begin(), pieces.end(), [](const Box& a, const Box& b) {
      return a.Width() * a.Height() < b.Width() * b.Height();
    });
    const Extent e = ScreenExtent(letter, icon, 51.2, 57.6, darkCover);
    EXPECT_NEAR(e.height / e.width / reference, 1.0, 0.1);
  }
}

TEST(GameImages, SpellDialNumeralsKeepTheirShapeOnScreen) {
  // The spell backdrop (500 x 480) is drawn over the whole 640 x 480 screen.
  // Its numerals all have one height: the upright ones at twelve and six show
  // it across the screen's rows, the ones at three and nine, turned a quarter,
  // across its columns. On screen the two agree.
  d3dx::DecodedImage img = Decode("tokei_bg1.bmp");
  auto numeral = [](uint32_t p) { return ((p >> 8) & 255) > 110 && (p & 255) > 180 && ((p >> 16) & 255) > 120; };
  auto cover = [](uint32_t p) { return std::clamp((((p >> 8) & 255) - 16.0) / (168 - 16), 0.0, 1.0); };
  auto extentAt = [&](double screenX, double screenY) {
    const int x = int(screenX * img.width / 640), y = int(screenY);
    const int rx = 26 * img.width / 640, ry = 26;
    const std::vector<Box> pieces = InkPieces(img, numeral, {x - rx, y - ry, x + rx, y + ry}, 15);
    EXPECT_FALSE(pieces.empty());
    return pieces.empty() ? Extent{1, 1} : ScreenExtent(Union(pieces), img, 640, 480, cover);
  };
  // the dial's centre and the numerals' radius on screen
  constexpr double cx = 251.2, cy = 240, r = 178, kBackdropLeft = -68.8;
  const Extent twelve = extentAt(cx - kBackdropLeft, cy - r), six = extentAt(cx - kBackdropLeft, cy + r);
  const Extent three = extentAt(cx - kBackdropLeft + r, cy), nine = extentAt(cx - kBackdropLeft - r, cy);
  EXPECT_NEAR(three.width / twelve.height, 1.0, 0.1) << three.width << " " << twelve.height;
  EXPECT_NEAR(nine.width / six.height, 1.0, 0.1) << nine.width << " " << six.height;
}
