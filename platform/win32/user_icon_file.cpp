/*
 * Turns the bytes of an icon or cursor file into one top-down ARGB image. The whole file is loaded
 * into memory first, then the directory is walked and each entry's offset and size are checked
 * against the file before its bitmap is decoded. The largest decoded image is kept, and the
 * caller's image is assigned only after every entry has passed, so a failure leaves it unchanged.
 * One entry of an unsupported format rejects the whole file.
 */
#include "user_icon_file.h"

#include <cstdio>
#include <cstring>

namespace user32 {

namespace {

constexpr size_t kDirectorySize = 6, kEntrySize = 16, kInfoHeaderSize = 40;
constexpr int kMaxSide = 256;
constexpr long kMaxFileSize = 4 << 20;

// Fields are assembled byte by byte, low byte first, so neither alignment nor the host's byte
// order matters: 02 01 gives 0x0102.
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  // ftell reports -1 on failure, so size > 0 rejects that as well as an empty file; the upper
  // limit bounds the allocation below.
  ok = ok && size > 0 && size <= kMaxFileSize && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(size_t(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  return ok;
}

// One entry's bitmap: a BITMAPINFOHEADER of twice the height, 32-bit BGRA rows
// bottom-up (the 1-bit mask after them is not needed: alpha says it all).
bool decodeEntry(const uint8_t* data, size_t size, IconImage& image) {
  if (size < kInfoHeaderSize || u32(data) != kInfoHeaderSize) return false;
  const int32_t width = int32_t(u32(data + 4)), doubled = int32_t(u32(data + 8));
  if (u16(data + 12) != 1 || u16(data + 14) != 32 || u32(data + 16) != 0) return false;
  // The side limits come before any multiplication, so the size computations below stay small. The
  // stored height counts the mask too: a 32x32 icon says 64, and its colour rows need 32 * 32 * 4
  // = 4096 bytes.
  if (width <= 0 || width > kMaxSide || doubled <= 0 || doubled > 2 * kMaxSide || doubled % 2) return false;
  const int height = doubled / 2;
  if (size - kInfoHeaderSize < size_t(width) * size_t(height) * 4) return false;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * size_t(height));
  const uint8_t* rows = data + kInfoHeaderSize;
  for (int y = 0; y < height; ++y) {
    // Output row 0 is read from the last stored row, which turns the image top-down.
    const uint8_t* row = rows + size_t(height - 1 - y) * size_t(width) * 4;
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = row + size_t(x) * 4;
      image.pixels[size_t(y) * size_t(width) + size_t(x)] =
          uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  }
  return true;
}

}  // namespace

bool readIconFile(const std::string& path, bool cursor, IconImage& image) {
  std::vector<uint8_t> file;
  if (!readWhole(path, file) || file.size() < kDirectorySize) return false;
  if (u16(file.data()) != 0 || u16(file.data() + 2) != (cursor ? 2 : 1)) return false;
  const size_t count = u16(file.data() + 4);
  if (count == 0 || file.size() < kDirectorySize + count * kEntrySize) return false;
  IconImage best;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = file.data() + kDirectorySize + i * kEntrySize;
    const uint32_t size = u32(entry + 8), offset = u32(entry + 12);
    // The offset is tested first because file.size() - offset is unsigned and would wrap if offset
    // were larger.
    if (offset > file.size() || size > file.size() - offset) return false;
    IconImage candidate;
    if (!decodeEntry(file.data() + offset, size, candidate)) return false;
    if (cursor) {
      candidate.hotX = u16(entry + 4);
      candidate.hotY = u16(entry + 6);
      if (candidate.hotX >= candidate.width || candidate.hotY >= candidate.height) return false;
    }
    // best starts at 0x0, so the first entry always replaces it; of equal areas the earlier one
    // stays.
    if (candidate.width * candidate.height > best.width * best.height) best = std::move(candidate);
  }
  image = std::move(best);
  return true;
}

}  // namespace user32
