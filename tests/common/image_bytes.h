// Small image files built in memory: uncompressed BMP and top-down TGA.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

inline void Put16(std::string& s, uint32_t v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); }
inline void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }

// pixels: 0xAARRGGBB, rows top-down. 24 or 32 bits per pixel.
inline std::string Bmp(int w, int h, const std::vector<uint32_t>& pixels, int bits) {
  int rowBytes = (w * bits / 8 + 3) & ~3;
  std::string s = "BM";
  Put32(s, 54 + rowBytes * h);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, uint32_t(w));
  Put32(s, uint32_t(h));
  Put16(s, 1);
  Put16(s, uint32_t(bits));
  Put32(s, 0);
  Put32(s, uint32_t(rowBytes * h));
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  for (int y = h - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < w; ++x) {
      uint32_t p = pixels[size_t(y) * w + x];
      row += char(p & 0xFF), row += char((p >> 8) & 0xFF), row += char((p >> 16) & 0xFF);
      if (bits == 32) row += char(p >> 24);
    }
    row.resize(size_t(rowBytes), '\0');
    s += row;
  }
  return s;
}

inline std::string Tga(int w, int h, const std::vector<uint32_t>& pixels, int bits) {
  std::string s;
  s += char(0), s += char(0), s += char(2);  // no id, no colour map, true colour
  s.append(5, '\0');
  Put16(s, 0), Put16(s, 0), Put16(s, uint32_t(w)), Put16(s, uint32_t(h));
  s += char(bits);
  s += char(0x20 | (bits == 32 ? 8 : 0));  // top-down rows, alpha bits
  for (uint32_t p : pixels) {
    s += char(p & 0xFF), s += char((p >> 8) & 0xFF), s += char((p >> 16) & 0xFF);
    if (bits == 32) s += char(p >> 24);
  }
  return s;
}

}  // namespace testkit
