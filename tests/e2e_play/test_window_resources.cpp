// The game window's icon and cursor as the X server shows them: the images of
// the program's RES/119.ico (its largest size) and RES/102.cur, hot spot included.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>

#include "player.h"

namespace {

using namespace e2e;

constexpr int kAlphaTolerance = 1;

struct FileImage {
  Image image;  // straight 0xAARRGGBB
  int hotX = 0, hotY = 0;
};

// The largest entry of an icon or cursor file (32-bit bitmaps, rows bottom-up).
FileImage ReadLargestEntry(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> d{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto u16 = [&](size_t at) { return unsigned(d.at(at) | d.at(at + 1) << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  FileImage best;
  for (size_t i = 0, count = u16(4); i < count; ++i) {
    const size_t entry = 6 + 16 * i, offset = u32(entry + 12);
    const int w = int(u32(offset + 4)), h = int(u32(offset + 8)) / 2;
    if (w * h <= best.image.width * best.image.height) continue;
    best.image = Image{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    best.hotX = int(u16(entry + 4));
    best.hotY = int(u16(entry + 6));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) best.image.pixels[size_t(y) * w + x] = u32(offset + 40 + (size_t(h - 1 - y) * w + x) * 4);
  }
  return best;
}

// Pixels whose alpha differs, or (where both are opaque) whose colour differs;
// partly clear pixels may come back premultiplied.
int Differences(const Image& shown, const Image& file) {
  int differing = 0;
  for (size_t i = 0; i < file.pixels.size(); ++i) {
    const uint32_t a = shown.pixels[i], b = file.pixels[i];
    const int alphaA = int(a >> 24), alphaB = int(b >> 24);
    if (std::abs(alphaA - alphaB) > kAlphaTolerance || (alphaB == 255 && (a & 0xFFFFFF) != (b & 0xFFFFFF)))
      ++differing;
  }
  return differing;
}

TEST(GameWindow, ShowsTheProgramsIconAndCursor) {
  const std::string program = GameProgram("veltramos");
  if (program.empty()) GTEST_SKIP() << "the game program veltramos is not in this build";
  Player player;
  ASSERT_TRUE(player.Launch(program));
  const FileImage icon = ReadLargestEntry(player.game.Folder() / "RES" / "119.ico");
  const FileImage cursor = ReadLargestEntry(player.game.Folder() / "RES" / "102.cur");
  ASSERT_EQ(icon.image.width, 64);
  ASSERT_EQ(cursor.image.width, 32);

  const Image shownIcon = player.x.Icon(player.window);
  ASSERT_EQ(shownIcon.width, icon.image.width);
  ASSERT_EQ(shownIcon.height, icon.image.height);
  EXPECT_EQ(Differences(shownIcon, icon.image), 0);

  // The class cursor shows once the pointer is over the client area.
  player.PointAtWindow();
  CursorImage shown;
  for (int tries = 0; tries < 250; ++tries) {
    shown = player.x.Cursor();
    if (shown.image.width == cursor.image.width && shown.hotX == cursor.hotX && shown.hotY == cursor.hotY) break;
    player.game.Input("mousemove_relative --sync 1 1");
    Pause(0.02);
  }
  ASSERT_EQ(shown.image.width, cursor.image.width);
  ASSERT_EQ(shown.image.height, cursor.image.height);
  EXPECT_EQ(shown.hotX, 1);
  EXPECT_EQ(shown.hotY, 1);
  EXPECT_EQ(Differences(shown.image, cursor.image), 0);

  player.game.Input("key Escape");
  EXPECT_EQ(player.game.WaitForExit(10.0), 0);
}

}  // namespace
