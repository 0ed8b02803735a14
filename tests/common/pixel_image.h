// A picture as rows of pixels: screenshots, icons and cursors read back from
// the X server, frames read back from a device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testkit {

struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB (icons and cursors: 0xAARRGGBB), rows top-down
  uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

inline int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
inline int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
inline int Blue(uint32_t c) { return int(c & 0xFF); }

// Whether any pixel of the picture is not black.
inline bool AnyNonBlack(const Image& image) {
  for (uint32_t c : image.pixels)
    if ((c & 0xFFFFFF) != 0) return true;
  return false;
}

}  // namespace testkit
