// Pictures written as PNG files (8-bit RGB, one zlib stream): screenshots,
// and frames a test drew. Alpha is not written.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pixel_image.h"

namespace testkit {

// Most significant byte first, as PNG stores its integers: 640 goes out as 00 00 02 80.
inline void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// The length counts the data alone, but the CRC covers the four type letters too, so `start` is
// taken after the length is written.
inline void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBig32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// False when compressing, opening, writing or closing fails; a failed write can leave a partial
// file at `path`.
inline bool SavePng(const Image& image, const std::string& path) {
  std::vector<uint8_t> raw;
  // One filter byte plus three bytes a pixel in each row: 640 x 480 takes 480 * 1921 = 922080
  // bytes.
  raw.reserve(size_t(image.height) * (size_t(image.width) * 3 + 1));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    for (int x = 0; x < image.width; ++x) {
      const uint32_t c = image.At(x, y);
      raw.insert(raw.end(), {uint8_t(Red(c)), uint8_t(Green(c)), uint8_t(Blue(c))});
    }
  }
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
  // compress2 has replaced the bound in packedSize with the real length; uncut, IDAT would end in
  // stray zeros.
  packed.resize(packedSize);
  std::vector<uint8_t> header;
  PutBig32(header, uint32_t(image.width));
  PutBig32(header, uint32_t(image.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no interlace
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose comes first so that it runs even after a short write; buffered bytes may fail only
  // here.
  return std::fclose(f) == 0 && ok;
}

}  // namespace testkit
