// JPG through libjpeg-turbo; BMP and TGA through stb_image, compiled here with
// only those decoders and a size cap, so hostile files fail before they can
// allocate much.
#include "image_decode.h"

#include "jpeg_decode.h"

#include <climits>
#include <algorithm>
#include <cstring>

#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 4096
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace d3dx {

static_assert(kMaxImageSide == STBI_MAX_DIMENSIONS, "one cap for both");

ImageFileType detectImageType(const void* bytes, size_t size) {
  const auto* b = static_cast<const unsigned char*>(bytes);
  if (!b || size < 4) return ImageFileType::Unknown;
  if (b[0] == 0xFF && b[1] == 0xD8) return ImageFileType::Jpeg;
  if (b[0] == 'B' && b[1] == 'M') return ImageFileType::Bmp;
  // TGA has no signature: the header's image type says it (colour-mapped,
  // true-colour or grey, raw or run-length encoded).
  if (size >= 18) {
    unsigned type = b[2];
    if (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11) return ImageFileType::Tga;
  }
  return ImageFileType::Unknown;
}

bool decodeImage(const void* bytes, size_t size, DecodedImage& out) {
  out = DecodedImage();
  ImageFileType type = detectImageType(bytes, size);
  if (type == ImageFileType::Unknown || size > size_t(INT_MAX)) return false;
  const auto* data = static_cast<const stbi_uc*>(bytes);
  if (type == ImageFileType::Jpeg) return decodeJpeg(data, size, out);
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(data, int(size), &w, &h, &comp)) return false;
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return false;

  int gotComp = 0;
  stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &gotComp, 4);
  if (!rgba) return false;
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    stbi_image_free(rgba);
    return false;
  }
  // BMP and TGA carry alpha when they hold an alpha channel (a 32-bit BMP
  // whose alpha bytes are all zero is decoded as opaque).
  out.hasAlpha = gotComp == 4 || gotComp == 2;
  if (out.hasAlpha && type == ImageFileType::Bmp) {
    // A BMP's fourth byte is alpha only when it says something.
    bool anyTranslucent = false;
    for (size_t i = 0; i < size_t(w) * size_t(h) && !anyTranslucent; ++i) anyTranslucent = rgba[i * 4 + 3] != 0xFF;
    out.hasAlpha = anyTranslucent;
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(size_t(w) * size_t(h));
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    uint32_t a = out.hasAlpha ? p[3] : 0xFFu;
    out.pixels[i] = (a << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  stbi_image_free(rgba);
  return true;
}

DecodedImage halveImage(const DecodedImage& level) {
  DecodedImage next;
  next.hasAlpha = level.hasAlpha;
  next.width = level.width > 1 ? level.width / 2 : 1;
  next.height = level.height > 1 ? level.height / 2 : 1;
  next.pixels.resize(size_t(next.width) * next.height);
  // The 2x2 (or 1x2, 2x1) source texels under each one, averaged per channel
  // with rounding: two channels at a time in the 16-bit halves of a word,
  // where four bytes and the rounding term cannot overflow into the next.
  for (int y = 0; y < next.height; ++y) {
    const uint32_t* row0 = level.pixels.data() + size_t(std::min(y * 2, level.height - 1)) * level.width;
    const uint32_t* row1 = level.pixels.data() + size_t(std::min(y * 2 + 1, level.height - 1)) * level.width;
    uint32_t* out = next.pixels.data() + size_t(y) * next.width;
    for (int x = 0; x < next.width; ++x) {
      int x0 = std::min(x * 2, level.width - 1), x1 = std::min(x * 2 + 1, level.width - 1);
      uint32_t a = row0[x0], b = row0[x1], c = row1[x0], d = row1[x1];
      uint32_t low = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu) + 0x00020002u;
      uint32_t high = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                      ((d >> 8) & 0x00FF00FFu) + 0x00020002u;
      out[x] = ((low >> 2) & 0x00FF00FFu) | (((high >> 2) & 0x00FF00FFu) << 8);
    }
  }
  return next;
}

}  // namespace d3dx
