// Decoding of JPG, BMP and TGA files held in memory into 32-bit pixels,
// with the texture format D3DX would choose for the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace d3dx {

// Images larger than this on either side are refused before any pixel
// memory is allocated.
constexpr int kMaxImageSide = 4096;

// What a decoder knows before it writes the pixels.
struct ImageInfo {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
};

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;         // A8R8G8B8 when set, X8R8G8B8 otherwise
  std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down

  // Sized for the picture a decoder describes; the rows it is to write.
  uint32_t* receive(const ImageInfo& info, size_t& pitch);
};

enum class ImageFileType { Unknown, Jpeg, Bmp, Tga };

// Where a decoder writes: asked once, when the size and alpha are known, it
// gives the first of `height` rows of `width` 0xAARRGGBB pixels, `pitch`
// bytes apart, or null to end the decode (which then fails).
using PixelTarget = std::function<uint32_t*(const ImageInfo& info, size_t& pitch)>;

ImageFileType detectImageType(const void* bytes, size_t size);
// False for anything that is not a whole, sane JPG, BMP or TGA file.
bool decodeImage(const void* bytes, size_t size, DecodedImage& out);
// The same straight into the caller's memory (a locked texture level); on
// false the rows handed out may hold part of a picture.
bool decodeImageInto(const void* bytes, size_t size, const PixelTarget& target);

// The next smaller mip level (each side halved, at least 1), box filtered.
DecodedImage halveImage(const DecodedImage& level);
// The same from a width x height block into the halved block at `to`;
// pitches in bytes.
void halvePixels(const uint32_t* from, int width, int height, size_t fromPitch, uint32_t* to, size_t toPitch);

}  // namespace d3dx
