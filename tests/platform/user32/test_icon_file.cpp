// The icon and cursor files a program's resources come from: the largest
// image the right way up, a cursor's hot spot, and a clean refusal of any
// malformed file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "image_bytes.h"
#include "user_icon_file.h"

namespace {

namespace fs = std::filesystem;
using testkit::Put16;
using testkit::Put32;

// The pixel at (x, y) of an n x n test image: its size in alpha, its place in colour.
uint32_t PixelAt(int n, int x, int y) { return uint32_t(n * 16) << 24 | uint32_t(x) << 16 | uint32_t(y) << 8 | 0x5A; }

// An .ico (type 1) or .cur (type 2) file with one n x n entry per size.
std::string IconFile(int type, const std::vector<int>& sizes, int hotX = 1, int hotY = 2) {
  std::string s;
  Put16(s, 0);
  Put16(s, uint32_t(type));
  Put16(s, uint32_t(sizes.size()));
  // The images follow the 6-byte header and the 16-byte directory entries, so with three sizes the
  // first one starts at byte 54.
  uint32_t offset = 6 + 16 * uint32_t(sizes.size());
  for (int n : sizes) {
    // A 40-byte header, four bytes per pixel, then a one-bit mask whose rows are padded to four
    // bytes: for n = 4 that is 40 + 64 + 16 = 120.
    const uint32_t size = 40 + uint32_t(n * n * 4) + uint32_t((n + 31) / 32 * 4 * n);
    s += char(n), s += char(n), s += '\0', s += '\0';
    // A cursor's entry holds the hot spot in the two fields where an icon's has its planes and
    // bits per pixel.
    Put16(s, type == 2 ? uint32_t(hotX) : 1);
    Put16(s, type == 2 ? uint32_t(hotY) : 32);
    Put32(s, size);
    Put32(s, offset);
    offset += size;
  }
  for (int n : sizes) {
    Put32(s, 40);
    Put32(s, uint32_t(n));
    // The height counts the colour rows and the mask rows together, hence twice n.
    Put32(s, uint32_t(n * 2));
    Put16(s, 1);
    Put16(s, 32);
    for (int i = 0; i < 6; ++i) Put32(s, 0);
    // Bitmap rows are stored bottom row first.
    for (int y = n - 1; y >= 0; --y)
      for (int x = 0; x < n; ++x) Put32(s, PixelAt(n, x, y));
    s.append(size_t((n + 31) / 32 * 4 * n), '\0');
  }
  return s;
}

class IconFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time off each other's file.
    m_path = fs::temp_directory_path() / ("icon_file_test_" + std::to_string(getpid()) + ".ico");
  }
  void TearDown() override { fs::remove(m_path); }
  bool Read(const std::string& bytes, bool cursor, user32::IconImage& image) {
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the reader opens it.
    std::ofstream(m_path, std::ios::binary) << bytes;
    return user32::readIconFile(m_path.string(), cursor, image);
  }
  fs::path m_path;
};

TEST_F(IconFileTest, GivesTheLargestImageTopRowFirst) {
  user32::IconImage image;
  // The largest size stands in the middle, so taking simply the first or the last entry would
  // fail.
  ASSERT_TRUE(Read(IconFile(1, {4, 8, 2}), false, image));
  ASSERT_EQ(image.width, 8);
  ASSERT_EQ(image.height, 8);
  EXPECT_EQ(image.pixels[0], PixelAt(8, 0, 0));
  // Unequal x and y also show up swapped axes or a flipped image.
  EXPECT_EQ(image.pixels[3 * 8 + 5], PixelAt(8, 5, 3));
}

TEST_F(IconFileTest, ACursorKeepsItsHotSpot) {
  user32::IconImage image;
  ASSERT_TRUE(Read(IconFile(2, {4}, 3, 1), true, image));
  EXPECT_EQ(image.hotX, 3);
  EXPECT_EQ(image.hotY, 1);
}

TEST_F(IconFileTest, MalformedFilesAreRefused) {
  const std::string good = IconFile(1, {4});
  const size_t entry = 6, bitmap = 6 + 16;
  // Overwrites four bytes and keeps the length, so each patched case differs from the good file in
  // that one place. At bitmap + 12 the four bytes span two 16-bit fields, planes and bits per
  // pixel.
  auto patched = [&](size_t at, uint32_t value) {
    std::string s = good, v;
    Put32(v, value);
    return s.replace(at, 4, v);
  };
  // The good file has 22 + 120 = 142 bytes; cutting 80 leaves 62, the directory and bitmap header
  // without a pixel. The hot spot at x = 4 is the first column outside a 4-pixel image.
  const struct {
    const char* what;
    std::string bytes;
    bool cursor;
  } cases[] = {
      {"empty file", "", false},
      {"an icon asked for as a cursor", good, true},
      {"a cursor asked for as an icon", IconFile(2, {4}), false},
      {"a hot spot outside the image", IconFile(2, {4}, 4, 0), true},
      {"no entries", good.substr(0, 4) + std::string(2, '\0'), false},
      {"directory cut short", good.substr(0, 12), false},
      {"bitmap cut short", good.substr(0, good.size() - 80), false},
      {"data beyond the file", patched(entry + 8, 1u << 20), false},
      {"offset beyond the file", patched(entry + 12, 1u << 30), false},
      {"unknown header size", patched(bitmap, 12), false},
      {"zero width", patched(bitmap + 4, 0), false},
      {"huge width", patched(bitmap + 4, 1u << 20), false},
      {"odd doubled height", patched(bitmap + 8, 7), false},
      {"24 bits per pixel", patched(bitmap + 12, 1 | 24u << 16), false},
      {"compressed bitmap", patched(bitmap + 16, 3), false},
  };
  for (const auto& c : cases) {
    // A new image for each case, so pixels found after a refusal can only come from that call.
    user32::IconImage image;
    EXPECT_FALSE(Read(c.bytes, c.cursor, image)) << c.what;
    EXPECT_TRUE(image.pixels.empty()) << c.what;
  }
  user32::IconImage image;
  EXPECT_FALSE(user32::readIconFile((m_path.string() + ".missing"), false, image));
}

}  // namespace
