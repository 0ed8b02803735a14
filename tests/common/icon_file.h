// Icon and cursor files read as the X server's pictures of them are compared:
// an entry of a .ico or .cur file, and the pixels in which a shown
// image differs from it.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "x_server.h"

namespace testkit {

constexpr int kAlphaTolerance = 1;

struct FileImage {
  Image image;  // straight 0xAARRGGBB
  int hotX = 0, hotY = 0;
};

// The entry of an icon or cursor file that is `width` pixels wide, or its
// largest one when no width is given (32-bit bitmaps, rows bottom-up).
inline FileImage ReadEntry(const std::filesystem::path& path, int width = 0) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> d{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto u16 = [&](size_t at) { return unsigned(d.at(at) | d.at(at + 1) << 8); };
  auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
  FileImage best;
  for (size_t i = 0, count = u16(4); i < count; ++i) {
    const size_t entry = 6 + 16 * i, offset = u32(entry + 12);
    const int w = int(u32(offset + 4)), h = int(u32(offset + 8)) / 2;
    if (width ? w != width : w * h <= best.image.width * best.image.height) continue;
    best.image = Image{w, h, std::vector<uint32_t>(size_t(w) * size_t(h))};
    best.hotX = int(u16(entry + 4));
    best.hotY = int(u16(entry + 6));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        best.image.pixels[size_t(y) * w + x] = u32(offset + 40 + (size_t(h - 1 - y) * w + x) * 4);
  }
  return best;
}

// Pixels whose alpha differs, or (where both are opaque) whose colour differs;
// partly clear pixels may come back premultiplied.
inline int Differences(const Image& shown, const Image& file) {
  int differing = 0;
  for (size_t i = 0; i < file.pixels.size(); ++i) {
    const uint32_t a = shown.pixels[i], b = file.pixels[i];
    const int alphaA = int(a >> 24), alphaB = int(b >> 24);
    if (std::abs(alphaA - alphaB) > kAlphaTolerance || (alphaB == 255 && (a & 0xFFFFFF) != (b & 0xFFFFFF))) ++differing;
  }
  return differing;
}

}  // namespace testkit
