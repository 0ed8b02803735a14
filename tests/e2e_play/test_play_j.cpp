// The J edition once, shorter: the title with no best time, a run left to the
// first knife, the result screen, the saved best time on the title, Escape.
#include <gtest/gtest.h>

#include "player.h"

namespace {

using namespace testkit;

TEST(PlayerRun, JEditionPlaysOneRunAndSavesItsTime) {
  const std::string program = GameProgram("veltramos-j");
  if (program.empty()) GTEST_SKIP() << "the game program veltramos-j is not in this build";
  Player player;
  ASSERT_TRUE(player.Launch(program));
  EXPECT_EQ(player.x.Caption(player.window), " VELTRAMOS!!");

  ASSERT_TRUE(player.WaitFor(30.0, [&](const Image& s) { return player.TitleShows(s, kNoBestTime); }))
      << "the title's best-time line never showed " << kNoBestTime;
  EXPECT_GT(TextMatch(player.last, kServerLine, "SERVER - OFF"), 0.8);
  player.PointAtWindow();
  Pause(0.5);
  player.game.Input("mousedown 1");  // the left button confirms the title like a key
  player.game.Input("mouseup 1");

  ASSERT_TRUE(player.WaitFor(15.0, [&](const Image& s) { return player.PlayScreenShows(s); }))
      << "the play screen's panel never showed";
  ASSERT_TRUE(player.WaitFor(180.0, [&](const Image& s) { return player.ResultShows(s); }))
      << "the result screen never showed";
  Pause(1.5);
  const Image result = player.x.Shot(player.window);
  EXPECT_GT(TextMatch(result, kResultBombs, "0"), 0.7);
  ASSERT_TRUE(player.ConfirmResult()) << "the confirm wrote no best-time file";
  std::string best;
  ASSERT_TRUE(player.ReadBestTime(best));
  EXPECT_GT(TextMatch(result, kResultTime, best), 0.8) << "the result screen does not show " << best;

  EXPECT_TRUE(player.WaitFor(20.0, [&](const Image& s) { return player.TitleShows(s, best); }))
      << "the title never showed the saved best time " << best;
  player.game.Input("key Escape");
  EXPECT_EQ(player.game.WaitForExit(20.0), 0);
}

}  // namespace
