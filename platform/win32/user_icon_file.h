// Reads a program's icon (.ico) and cursor (.cur) resource files: the files a
// resource script compiles, kept in the RES folder beside the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace user32 {

struct IconImage {
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;        // cursors only
  std::vector<uint32_t> pixels;  // straight 0xAARRGGBB, rows top-down
};

// The largest 32-bit image of the file (cursor: type 2, icon: type 1); false,
// with nothing read, when the file is missing, of the other type, or malformed.
bool readIconFile(const std::string& path, bool cursor, IconImage& image);

}  // namespace user32
