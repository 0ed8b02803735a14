// The Windows build under Wine beside the native build, for both editions: the
// window with its compiled-in icon and cursor, the title at rest compared with
// the native title, a click into the run, and Escape ending it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

#include "icon_file.h"
#include "player.h"

namespace {

using namespace testkit;

// Where the title's blinking key prompt and its title text stand once the
// slide-in has ended (pixels of the 640 x 480 client area).
constexpr int kPromptLeft = 316, kPromptRight = 625, kPromptTop = 221, kPromptBottom = 259;
constexpr int kTitleTextLeft = 340, kTitleTextRight = 620, kTitleTextTop = 29, kTitleTextBottom = 187;
// The icon size Windows loads for a window class (SM_CXICON).
constexpr int kIconSize = 32;
// Longer than a frame of the Windows build takes, many ticks of the slide-in.
constexpr double kStillFor = 0.15;
// The prompt counts as out while this share of its rectangle shows the backdrop.
constexpr double kPromptOut = 0.97;
// Colour distance within which two shots agree at a pixel, and the share of
// the title's pixels that may differ once a one-pixel shift is allowed (Wine
// draws the screen half a texel off by rows): the glyph edges of the two
// builds' font rasterisers.
constexpr int kShotTolerance = 24;
constexpr double kMostDiffering = 0.02;

// The share of a's pixels that no pixel of b within one pixel either way
// matches in colour.
double DifferingShare(const Image& a, const Image& b) {
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      bool matched = false;
      for (int dy = -1; dy <= 1 && !matched; ++dy)
        for (int dx = -1; dx <= 1 && !matched; ++dx) {
          const int bx = std::clamp(x + dx, 0, b.width - 1), by = std::clamp(y + dy, 0, b.height - 1);
          const uint32_t c = b.At(bx, by);
          matched = ColourNear(RgbOf(a.At(x, y)), RgbOf(c), kShotTolerance);
        }
      differing += !matched;
    }
  return double(differing) / (double(a.width) * a.height);
}

// Waits for the title at rest: the best-time line shown, the title text
// standing still since the slide-in ended (each tick of the slide moves it by
// a pixel at least), and the blinking prompt at its faintest: the moment of
// the idle title that both builds show alike.
bool WaitForTitleAtRest(Player& player, double seconds) {
  const d3dx::DecodedImage backdrop = GameImage(std::string(GAME_DIR) + "/DAT/titleBG.jpg");
  Image since;
  auto sinceAt = std::chrono::steady_clock::now();
  return player.WaitFor(seconds, [&](const Image& shot) {
    const auto now = std::chrono::steady_clock::now();
    if (since.width != shot.width ||
        Changed(since, shot, kTitleTextLeft, kTitleTextRight, kTitleTextTop, kTitleTextBottom) != 0) {
      since = shot;
      sinceAt = now;
    }
    return std::chrono::duration<double>(now - sinceAt).count() >= kStillFor && player.TitleShows(shot, kNoBestTime) &&
           ImageMatch(shot, backdrop, 0, kClientWidth, kPromptLeft, kPromptRight, kPromptTop, kPromptBottom) >
               kPromptOut;
  });
}

struct Edition {
  const char* native;
  const char* windows;
};

void PrintTo(const Edition& edition, std::ostream* out) { *out << edition.windows; }

class WindowsBuildUnderWine : public ::testing::TestWithParam<Edition> {
 protected:
  void SetUp() override { setenv("WINEDEBUG", "-all", 1); }
};

TEST_P(WindowsBuildUnderWine, ShowsTheNativeTitleAndRunsFromAClickUntilEscape) {
  const std::string native = GameProgram(GetParam().native);
  ASSERT_FALSE(native.empty()) << "the native program " << GetParam().native << " is not in this build";
  const std::string windowsDir = WINDOWS_GAME_DIR;

  // The native title at rest, the reference, and where its window stands.
  Image reference;
  int nativeLeft = 0, nativeTop = 0;
  {
    Player player;
    ASSERT_TRUE(player.Launch(native));
    int width = 0, height = 0;
    player.x.Geometry(player.window, nativeLeft, nativeTop, width, height);
    ASSERT_TRUE(WaitForTitleAtRest(player, 30.0)) << "the native title never came to rest";
    reference = player.last;
    player.game.Input("key Escape");
    EXPECT_EQ(player.game.WaitForExit(20.0), 0);
  }

  Player player;
  ASSERT_TRUE(player.Launch(windowsDir + "/" + GetParam().windows,
                            {windowsDir + "/OpenAL32.dll", windowsDir + "/vorbisfile.dll"}, "wine"));
  // Launch found the window by its caption; its client area stands where the
  // native one does (both screens have no window manager and one size).
  int left = 0, top = 0, width = 0, height = 0;
  player.x.Geometry(player.window, left, top, width, height);
  EXPECT_EQ(width, kClientWidth);
  EXPECT_EQ(height, kClientHeight);
  EXPECT_EQ(left, nativeLeft);
  EXPECT_EQ(top, nativeTop);
  // The icon (Wine shows the size LoadIconA loads) and the class cursor, both
  // compiled in by the resource script: this folder has no RES/.
  const Image shownIcon = player.x.Icon(player.window);
  const FileImage icon = ReadEntry(std::string(GAME_DIR) + "/RES/119.ico", kIconSize);
  ASSERT_EQ(shownIcon.width, kIconSize);
  ASSERT_EQ(shownIcon.height, kIconSize);
  EXPECT_EQ(Differences(shownIcon, icon.image), 0);
  const FileImage cursor = ReadEntry(std::string(GAME_DIR) + "/RES/102.cur");
  const CursorImage shownCursor = player.CursorOverWindow(cursor);
  ASSERT_EQ(shownCursor.image.width, cursor.image.width);
  ASSERT_EQ(shownCursor.image.height, cursor.image.height);
  EXPECT_EQ(shownCursor.hotX, cursor.hotX);
  EXPECT_EQ(shownCursor.hotY, cursor.hotY);
  EXPECT_EQ(Differences(shownCursor.image, cursor.image), 0);

  ASSERT_TRUE(WaitForTitleAtRest(player, 60.0)) << "the Windows build's title never came to rest";
  const double differing = DifferingShare(player.last, reference);
  const double plain =
      double(Changed(player.last, reference, 0, kClientWidth, 0, kClientHeight)) / (kClientWidth * kClientHeight);
  std::printf(
      "%s under Wine: the title at rest differs from the native one in %.1f %% of its pixels, "
      "%.2f %% with a one-pixel shift allowed\n",
      GetParam().windows, plain * 100.0, differing * 100.0);
  if (const char* keep = std::getenv("E2E_SHOTS")) {
    SavePng(reference, std::string(keep) + "/" + GetParam().native + "_title.png");
    SavePng(player.last, std::string(keep) + "/" + GetParam().windows + "_title.png");
  }
  EXPECT_LT(differing, kMostDiffering);

  player.PointAtWindow();
  player.game.Input("click 1");
  ASSERT_TRUE(player.WaitFor(15.0, [&](const Image& s) { return player.PlayScreenShows(s); }))
      << "the click did not reach the run";
  player.game.Input("key Escape");
  EXPECT_EQ(player.game.WaitForExit(20.0), 0);
}

INSTANTIATE_TEST_SUITE_P(Editions, WindowsBuildUnderWine,
                         ::testing::Values(Edition{"veltramos", "veltramos.exe"},
                                           Edition{"veltramos-j", "veltramos-j.exe"}),
                         [](const ::testing::TestParamInfo<Edition>& info) {
                           return std::string(info.index == 0 ? "Standard" : "J");
                         });

}  // namespace
