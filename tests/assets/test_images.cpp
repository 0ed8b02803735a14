// Every image the game adds, in both editions: name, real format, size, and
// transparency where the game's blending needs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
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
