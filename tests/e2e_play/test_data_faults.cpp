// The game started over damaged or missing data: it runs on to its title, and
// says what is wrong in exactly one line on stderr per fault (nothing with its
// data whole), and Escape still ends it with status 0.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FilePAK.h"
#include "player.h"
#include "temp_dir.h"

namespace {

using namespace testkit;
namespace fs = std::filesystem;

constexpr const char* kList = "./DAT/FILES.txt";
constexpr const char* kBroken = "titleBG.jpg";  // the title's background, listed early
constexpr const char* kDecodeFailure =
    " cannot be decoded: it is not a whole JPG, BMP or TGA picture that D3DX reads; the game goes without it\n";

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The names of the game's list, one per line.
std::vector<std::string> ListedNames() {
  std::vector<std::string> names;
  std::ifstream in(fs::path(GAME_DIR) / "DAT" / "FILES.txt", std::ios::binary);
  for (std::string line; std::getline(in, line);) names.push_back(line);
  return names;
}

size_t LineOf(const std::string& name) {
  const std::vector<std::string> names = ListedNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return i + 1;
  return 0;
}

// The list with the line feed after `name` replaced by `lineEnd`.
void EndLineWith(const fs::path& folder, const std::string& name, const std::string& lineEnd) {
  std::string list = ReadFile(folder / "DAT" / "FILES.txt");
  const size_t at = list.find(name + "\n");
  ASSERT_NE(at, std::string::npos);
  list.replace(at + name.size(), 1, lineEnd);
  WriteFile(folder / "DAT" / "FILES.txt", list);
}

// The line the archive build gives for the first listed file it cannot read,
// `line` counted from 1 among `count` entries.
std::string MissingEntry(size_t line, size_t count, const std::string& shown) {
  return "archive: line " + std::to_string(line) + " of " + kList + " " + shown + "; its entry and the " +
         std::to_string(count - line) + " after it are left empty\n";
}

std::string Unreadable(size_t line, size_t count, const std::string& quotedName) {
  return MissingEntry(line, count, "names " + quotedName + ", which is missing or unreadable");
}

// A small CMYK JPEG, a kind of JPEG the game's images never are.
std::string CmykJpeg() {
  jpeg_compress_struct info = {};
  jpeg_error_mgr error = {};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = 16;
  info.image_height = 16;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(16 * 4, 0x40);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::string file(reinterpret_cast<char*>(bytes), size);
  jpeg_destroy_compress(&info);
  std::free(bytes);
  return file;
}

// One byte of a data file changed.
void Poke(const fs::path& file, size_t offset, char value) {
  std::string bytes = ReadFile(file);
  ASSERT_GT(bytes.size(), offset);
  bytes[offset] = value;
  WriteFile(file, bytes);
}

struct DataFault {
  const char* name;
  std::function<void(const fs::path& folder)> damage;
  std::function<std::string()> expected;  // all of stderr
};

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

const DataFault kFaults[] = {
    {"Intact", [](const fs::path&) {}, [] { return std::string(); }},
    {"NoDataFolder", [](const fs::path& f) { fs::remove_all(f / "DAT"); },
     [] {
       return std::string(
           "archive: ./DAT/FILES.txt is missing or unreadable and there is no ./DAT/DAT.PAK; the game "
           "goes without its pictures\n");
     }},
    {"NoList", [](const fs::path& f) { fs::remove(f / "DAT" / "FILES.txt"); },
     [] {
       return std::string(
           "archive: ./DAT/FILES.txt is missing or unreadable and there is no ./DAT/DAT.PAK; the game "
           "goes without its pictures\n");
     }},
    // A shipped game: its archive, no list to rebuild it from.
    {"ArchiveWithoutList",
     [](const fs::path& f) {
       ASSERT_TRUE(FilePAK::Build("DAT.PAK", "FILES.txt", (f / "DAT/").c_str()));
       fs::remove(f / "DAT" / "FILES.txt");
     },
     [] { return std::string(); }},
    {"ByteOrderMark",
     [](const fs::path& f) { WriteFile(f / "DAT" / "FILES.txt", "\xEF\xBB\xBF" + ReadFile(f / "DAT" / "FILES.txt")); },
     [] {
       const std::vector<std::string> names = ListedNames();
       return Unreadable(1, names.size(), Quoted("\\xef\\xbb\\xbf" + names[0]));
     }},
    {"LoneCarriageReturn", [](const fs::path& f) { EndLineWith(f, kBroken, "\r"); },
     [] {
       const std::vector<std::string> names = ListedNames();
       const size_t line = LineOf(kBroken);
       // Two lines became one: one entry fewer.
       return Unreadable(line, names.size() - 1, Quoted(std::string(kBroken) + "\\r" + names[line]));
     }},
    {"CarriageReturnTwice", [](const fs::path& f) { EndLineWith(f, kBroken, "\r\r\n"); },
     [] { return Unreadable(LineOf(kBroken), ListedNames().size(), Quoted(std::string(kBroken) + "\\r")); }},
    {"TrailingBlanks", [](const fs::path& f) { EndLineWith(f, kBroken, "  \n"); },
     [] { return Unreadable(LineOf(kBroken), ListedNames().size(), Quoted(std::string(kBroken) + "  ")); }},
    {"BlankLine", [](const fs::path& f) { EndLineWith(f, kBroken, "\n\n"); },
     [] { return MissingEntry(LineOf(kBroken) + 1, ListedNames().size() + 1, "is empty"); }},
    {"NoFinalLineFeed",
     [](const fs::path& f) {
       std::string list = ReadFile(f / "DAT" / "FILES.txt");
       list.pop_back();
       WriteFile(f / "DAT" / "FILES.txt", list);
     },
     [] {
       return "archive: the last line of ./DAT/FILES.txt, " + Quoted(ListedNames().back()) +
              ", has no line feed and is not archived\n";
     }},
    {"CmykJpeg", [](const fs::path& f) { WriteFile(f / "DAT" / kBroken, CmykJpeg()); },
     [] { return std::string("textures: ./DAT/") + kBroken + kDecodeFailure; }},
    {"TruncatedJpeg",
     [](const fs::path& f) {
       const std::string image = ReadFile(f / "DAT" / kBroken);
       WriteFile(f / "DAT" / kBroken, image.substr(0, image.size() / 2));
     },
     [] { return std::string("textures: ./DAT/") + kBroken + kDecodeFailure; }},
    {"GarbageJpeg",
     [](const fs::path& f) {
       std::string bytes;
       for (int i = 0; i < 4000; ++i) bytes += char(i * 7 + 1);
       WriteFile(f / "DAT" / kBroken, bytes);
     },
     [] { return std::string("textures: ./DAT/") + kBroken + kDecodeFailure; }},
    // 7 bits per pixel, which neither format has.
    {"BmpBrokenHeader", [](const fs::path& f) { Poke(f / "DAT" / "stock1.bmp", 28, 7); },
     [] { return std::string("textures: ./DAT/stock1.bmp") + kDecodeFailure; }},
    {"TgaBrokenHeader", [](const fs::path& f) { Poke(f / "DAT" / "titleTXT.tga", 16, 7); },
     [] { return std::string("textures: ./DAT/titleTXT.tga") + kDecodeFailure; }},
};

void PrintTo(const DataFault& fault, std::ostream* out) { *out << fault.name; }

class GameData : public ::testing::TestWithParam<DataFault> {};

TEST_P(GameData, SaysWhatIsWrongOnceAndRunsOn) {
  const std::string program = GameProgram("veltramos");
  if (program.empty()) GTEST_SKIP() << "the game program veltramos is not in this build";
  const DataFault& fault = GetParam();
  Player player;
  player.game.captureStderr = true;
  player.changeFolder = fault.damage;
  ASSERT_TRUE(player.Launch(program));
  // The title's best-time line is text of its own, drawn over whatever
  // picture is missing: once it shows, the game has loaded and drawn frames.
  EXPECT_TRUE(player.WaitFor(30.0, [&](const Image& s) { return player.TitleShows(s, kNoBestTime); }))
      << "the title never showed";
  // A second more of frames, which must not say it again.
  const double shownAt = player.game.Elapsed();
  EXPECT_TRUE(player.WaitFor(10.0, [&](const Image&) { return player.game.Elapsed() > shownAt + 1.0; }));
  player.PointAtWindow();
  player.game.Input("key Escape");
  EXPECT_EQ(player.game.WaitForExit(10.0), 0);
  EXPECT_EQ(player.game.Stderr(), fault.expected());
}

INSTANTIATE_TEST_SUITE_P(Faults, GameData, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<DataFault>& info) { return info.param.name; });

}  // namespace
