// Decoding of JPG, BMP and TGA files held in memory into 32-bit pixels,
// with the texture format D3DX would choose for the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace d3dx {

// Images larger than this on either side are refused before any pixel
// memory is allocated.
constexpr int kMaxImageSide = 4096;

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;          // A8R8G8B8 when set, X8R8G8B8 otherwise
  std::vector<uint32_t> pixels;   // 0xAARRGGBB, rows top-down
};

enum class ImageFileType { Unknown, Jpeg, Bmp, Tga };

ImageFileType detectImageType(const void* bytes, size_t size);
// False for anything that is not a whole, sane JPG, BMP or TGA file.
bool decodeImage(const void* bytes, size_t size, DecodedImage& out);

// The next smaller mip level (each side halved, at least 1), box filtered.
DecodedImage halveImage(const DecodedImage& level);

}  // namespace d3dx
