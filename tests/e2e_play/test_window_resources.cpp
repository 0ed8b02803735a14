// The game window's icon and cursor as the X server shows them: the images of
// the program's RES/119.ico (its largest size) and RES/102.cur, hot spot included.
#include <gtest/gtest.h>

#include "icon_file.h"
#include "player.h"

namespace {

using namespace testkit;

TEST(GameWindow, ShowsTheProgramsIconAndCursor) {
  const std::string program = GameProgram("veltramos");
  if (program.empty()) GTEST_SKIP() << "the game program veltramos is not in this build";
  Player player;
  ASSERT_TRUE(player.Launch(program));
  const FileImage icon = ReadEntry(player.game.Folder() / "RES" / "119.ico");
  const FileImage cursor = ReadEntry(player.game.Folder() / "RES" / "102.cur");
  ASSERT_EQ(icon.image.width, 64);
  ASSERT_EQ(cursor.image.width, 32);

  const Image shownIcon = player.x.Icon(player.window);
  ASSERT_EQ(shownIcon.width, icon.image.width);
  ASSERT_EQ(shownIcon.height, icon.image.height);
  EXPECT_EQ(Differences(shownIcon, icon.image), 0);

  const CursorImage shown = player.CursorOverWindow(cursor);
  ASSERT_EQ(shown.image.width, cursor.image.width);
  ASSERT_EQ(shown.image.height, cursor.image.height);
  EXPECT_EQ(shown.hotX, 1);
  EXPECT_EQ(shown.hotY, 1);
  EXPECT_EQ(Differences(shown.image, cursor.image), 0);

  player.game.Input("key Escape");
  EXPECT_EQ(player.game.WaitForExit(10.0), 0);
}

}  // namespace
