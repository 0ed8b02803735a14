// A minimal PNG writer for test pictures: 8-bit RGBA, zlib stored blocks.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace rendertest {

// Builds a whole PNG in a string and writes it to disk in one call. WritePng turns the pixels into
// unfiltered RGBA rows, wraps them in a zlib stream without compression and passes header, data
// and end marker to Chunk, which adds the length and the Crc32 sum. PutBig32 serves the big-endian
// fields; the block lengths inside the zlib stream are little-endian and written by hand.
inline uint32_t Crc32(const std::string& bytes, uint32_t crc = 0) {
  crc = ~crc;
  for (unsigned char c : bytes) {
    crc ^= c;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

inline void PutBig32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xFF);
}

inline void Chunk(std::string& png, const char* type, const std::string& data) {
  PutBig32(png, uint32_t(data.size()));
  // The CRC covers type and data but not the length, so these two are joined first.
  std::string body = std::string(type, 4) + data;
  png += body;
  PutBig32(png, Crc32(body));
}

// pixels: 0xAARRGGBB, rows top-down.
inline bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    raw += char(0);  // no filter
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixels[size_t(y) * width + x];
      raw += char((p >> 16) & 0xFF), raw += char((p >> 8) & 0xFF), raw += char(p & 0xFF), raw += char(p >> 24);
    }
  }
  std::string z = "\x78\x01";
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
  // A stored block holds at most 65535 bytes: a 640x480 picture has 1229280 raw bytes and takes 19
  // blocks, the last with 49650.
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    z += char(at + n >= raw.size() ? 1 : 0);
    z += char(n & 0xFF), z += char(n >> 8), z += char(~n & 0xFF), z += char((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    if (raw.empty()) break;
  }
  PutBig32(z, (b << 16) | a);
  std::string header;
  PutBig32(header, uint32_t(width));
  PutBig32(header, uint32_t(height));
  header += "\x08\x06";  // 8 bits, RGBA
  // Appending a literal would stop at its first null.
  header += std::string(3, '\0');
  std::string png = "\x89PNG\r\n\x1a\n";
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", "");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace rendertest
