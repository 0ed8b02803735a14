// The standard edition played from its first start: the title with no best
// time, a run with lane changes and a bomb until Oruna dies, the result screen,
// the saved best time on the title, Escape; then what was heard.
#include <gtest/gtest.h>

#include <cstdio>

#include "player.h"
#include "sound_checks.h"

namespace {

using namespace testkit;

// Oruna stands in the lower part of the field; lanes lie far enough apart
// that her figure moves by this many pixels at least.
constexpr int kOrunaTop = 280;
constexpr double kLaneShift = 30.0;

TEST(PlayerRun, StandardEditionFromFirstStartToTheSavedBestTime) {
  const std::string program = GameProgram("veltramos");
  if (program.empty()) GTEST_SKIP() << "the game program veltramos is not in this build";
  Player player;
  ASSERT_TRUE(player.Launch(program));
  EXPECT_EQ(player.x.Caption(player.window), " VELTRAMOS!!");
  int left = 0, top = 0, width = 0, height = 0;
  player.x.Geometry(player.window, left, top, width, height);
  EXPECT_EQ(width, kClientWidth);
  EXPECT_EQ(height, kClientHeight);

  // The title, once the opening logo has gone: no best time yet, no server.
  ASSERT_TRUE(player.WaitFor(30.0, [&](const Image& s) { return player.TitleShows(s, kNoBestTime); }))
      << "the title's best-time line never showed " << kNoBestTime;
  const double titleAt = player.game.Elapsed();
  EXPECT_GT(TextMatch(player.last, kServerLine, "SERVER - OFF"), 0.8);
  player.PointAtWindow();
  Pause(0.5);
  player.game.Input("key Return");

  // The run: field and panel where the layout puts them, the clock running.
  ASSERT_TRUE(player.WaitFor(15.0, [&](const Image& s) { return player.PlayScreenShows(s); }))
      << "the play screen's panel never showed";
  const double playAt = player.game.Elapsed();
  EXPECT_GT(ImageMatch(player.last, player.stage, 0, kPanelLeft, 0, int(kPanelLeft) - 2, 0, kClientHeight), 0.6)
      << "the play field does not show the stage";
  // The edge between them: the stage up to it, the panel from it on.
  const int edge = int(kPanelLeft);
  EXPECT_GT(ImageMatch(player.last, player.stage, 0, kPanelLeft, edge - 12, edge - 1, kPanelTop, kPanelBottom), 0.8);
  EXPECT_GT(
      ImageMatch(player.last, player.panel, kPanelLeft, kClientWidth, edge + 2, edge + 12, kPanelTop, kPanelBottom),
      0.8);

  // A bomb as soon as the fade-in is over (it clears the first knives), both
  // side lanes and back to the centre, then she waits for a knife.
  Pause(0.4);
  const double bombAt = player.game.Elapsed();
  player.game.Input("mousedown 1 mousedown 3");
  Pause(0.2);
  player.game.Input("mouseup 1 mouseup 3");
  const Image before = player.x.Shot(player.window);
  Pause(1.2);
  const Image after = player.x.Shot(player.window);
  EXPECT_GT(Changed(before, after, kClockLeft, kClientWidth, kClockTop, kClockBottom), 20) << "the clock stands";
  EXPECT_LT(Changed(before, after, int(kPanelLeft) + 3, kClientWidth - 2, kPanelTop, kPanelBottom), 200);
  // Where Oruna stands: the figure in front of the lower part of the stage.
  const auto oruna = [&](const Image& shot) {
    return FigureColumn(shot, player.stage, 0, kPanelLeft, 0, int(kPanelLeft) - 2, kOrunaTop, kClientHeight);
  };
  const double centre = oruna(after);
  // Each lane is read once she has got there, or when the wait gives up.
  double leftLane = centre, rightLane = centre;
  player.game.Input("mousedown 1");
  player.WaitFor(5.0, [&](const Image& s) { return (leftLane = oruna(s)) < centre - kLaneShift; });
  player.game.Input("mouseup 1");
  player.game.Input("mousedown 3");
  player.WaitFor(5.0, [&](const Image& s) { return (rightLane = oruna(s)) > centre + kLaneShift; });
  player.game.Input("mouseup 3");
  std::printf("Oruna's column: centre %.0f, left button %.0f, right button %.0f\n", centre, leftLane, rightLane);
  EXPECT_LT(leftLane, centre - kLaneShift) << "holding the left button did not take her to the left lane";
  EXPECT_GT(rightLane, centre + kLaneShift) << "holding the right button did not take her to the right lane";

  // The result screen: no spell in so short a run, the one bomb.
  ASSERT_TRUE(player.WaitFor(180.0, [&](const Image& s) { return player.ResultShows(s); }))
      << "the result screen never showed";
  const double resultAt = player.game.Elapsed();
  Pause(1.5);  // the seal's fade-in, after which the result takes a confirm
  const Image result = player.x.Shot(player.window);
  EXPECT_GT(TextMatch(result, kResultBombs, "1"), 0.7) << "the result does not count the bomb";
  ASSERT_TRUE(player.ConfirmResult()) << "the confirm wrote no best-time file";
  std::string best;
  ASSERT_TRUE(player.ReadBestTime(best));
  EXPECT_NE(best, kNoBestTime);
  EXPECT_GT(TextMatch(result, kResultTime, best), 0.8) << "the result screen does not show " << best;

  // Back on the title, which shows the time just saved.
  EXPECT_TRUE(player.WaitFor(20.0, [&](const Image& s) { return player.TitleShows(s, best); }))
      << "the title never showed the saved best time " << best;
  player.game.Input("key Escape");
  EXPECT_EQ(player.game.WaitForExit(20.0), 0);

  // What was heard: the capture starts when the device opens, and the title
  // music is the first sound, so its onset ties the capture to our clock.
  const std::string data = std::string(GAME_DIR) + "/SND/";
  const Signal capture = ReadWave(player.game.Capture().string());
  testkit::Capture raw = testkit::Capture::Read(player.game.Capture().string());
  const double onset = raw.Onset(0.0, 0.005);
  ASSERT_GT(onset, 0.0) << "the capture is silent";
  const double shift = onset - titleAt;
  const double title = SoundMatch(capture, ReadOgg(data + "TITLE.ogg"), 1.5, onset - 0.3, onset + 0.8);
  const double main = SoundMatch(capture, ReadWave(data + "MAIN.wav"), 1.0, playAt + shift - 1.0, playAt + shift + 2.0);
  const double bomb = SoundMatch(capture, ReadWave(data + "SE05.wav"), 0.4, bombAt + shift - 0.5, bombAt + shift + 1.0);
  const double ending =
      SoundMatch(capture, ReadOgg(data + "ENDING.ogg"), 1.5, resultAt + shift - 4.5, resultAt + shift + 0.5);
  // The same sounds where they cannot be: what unrelated audio scores.
  const double titleInRun =
      SoundMatch(capture, ReadOgg(data + "TITLE.ogg"), 1.5, playAt + shift + 1.5, playAt + shift + 3.0);
  std::printf("sound matches: title %.2f, main loop %.2f, bomb %.2f, ending %.2f; title during the run %.2f\n", title,
              main, bomb, ending, titleInRun);
  EXPECT_GT(title, 0.55) << "no title music";
  EXPECT_GT(title, titleInRun + 0.2) << "the title music matches where it does not play";
  EXPECT_GT(main, 0.5) << "no play music during the run";
  EXPECT_GT(bomb, 0.3) << "no bomb sound";
  EXPECT_GT(ending, 0.6) << "no ending music";
}

}  // namespace
