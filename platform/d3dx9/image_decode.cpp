// JPG through libjpeg-turbo; BMP and TGA through stb_image, compiled here with
// only those decoders and a size cap, so hostile files fail before they can
// allocate much.
#include "image_decode.h"

#include "jpeg_decode.h"

#include <climits>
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

namespace {

// Pixels converted per step: a fixed length the compiler turns into vector code.
constexpr int kConvertBlock = 8;

// stb's R, G, B, A bytes as 0xAARRGGBB (little-endian, as libjpeg's BGRA
// rows are too): red and blue change places; opaque pictures get alpha 0xFF.
inline uint32_t FromRgba(const stbi_uc* p, uint32_t alphaOr) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16) | alphaOr;
}

void ConvertRow(const stbi_uc* __restrict from, uint32_t* __restrict to, int width, uint32_t alphaOr) {
  int x = 0;
  for (; x + kConvertBlock <= width; x += kConvertBlock)
    for (int i = 0; i < kConvertBlock; ++i) to[x + i] = FromRgba(from + size_t(x + i) * 4, alphaOr);
  for (; x < width; ++x) to[x] = FromRgba(from + size_t(x) * 4, alphaOr);
}

}  // namespace

bool decodeImageInto(const void* bytes, size_t size, const PixelTarget& target) {
  ImageFileType type = detectImageType(bytes, size);
  if (type == ImageFileType::Unknown || size > size_t(INT_MAX)) return false;
  const auto* data = static_cast<const stbi_uc*>(bytes);
  if (type == ImageFileType::Jpeg) return decodeJpeg(data, size, target);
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
  ImageInfo info;
  info.width = w;
  info.height = h;
  info.hasAlpha = gotComp == 4 || gotComp == 2;
  if (info.hasAlpha && type == ImageFileType::Bmp) {
    // A BMP's fourth byte is alpha only when it says something.
    bool anyTranslucent = false;
    for (size_t i = 0; i < size_t(w) * size_t(h) && !anyTranslucent; ++i) anyTranslucent = rgba[i * 4 + 3] != 0xFF;
    info.hasAlpha = anyTranslucent;
  }
  size_t pitch = 0;
  auto* rows = reinterpret_cast<unsigned char*>(target(info, pitch));
  if (rows) {
    for (int y = 0; y < h; ++y) {
      ConvertRow(rgba + size_t(y) * size_t(w) * 4, reinterpret_cast<uint32_t*>(rows + size_t(y) * pitch), w,
                 info.hasAlpha ? 0u : 0xFF000000u);
    }
  }
  stbi_image_free(rgba);
  return rows != nullptr;
}

uint32_t* DecodedImage::receive(const ImageInfo& info, size_t& pitch) {
  width = info.width;
  height = info.height;
  hasAlpha = info.hasAlpha;
  pixels.resize(size_t(info.width) * size_t(info.height));
  pitch = size_t(info.width) * 4;
  return pixels.data();
}

bool decodeImage(const void* bytes, size_t size, DecodedImage& out) {
  out = DecodedImage();
  const bool decoded =
      decodeImageInto(bytes, size, [&out](const ImageInfo& info, size_t& pitch) { return out.receive(info, pitch); });
  if (!decoded) out = DecodedImage();
  return decoded;
}

namespace {

// Texels halved per step: a fixed length the compiler turns into vector code.
constexpr int kHalveBlock = 8;

// Four texels averaged per channel with rounding: two channels at a time in
// the 16-bit halves of a word, where four bytes and the rounding term cannot
// overflow into the next.
inline uint32_t Average4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  uint32_t low = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu) + (d & 0x00FF00FFu) + 0x00020002u;
  uint32_t high = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu) + ((c >> 8) & 0x00FF00FFu) +
                  ((d >> 8) & 0x00FF00FFu) + 0x00020002u;
  return ((low >> 2) & 0x00FF00FFu) | (((high >> 2) & 0x00FF00FFu) << 8);
}

// One halved row from the two source rows under it (one row twice when the
// source is one row high); the source is at least two texels wide.
void HalveRow(const uint32_t* __restrict row0, const uint32_t* __restrict row1, uint32_t* __restrict out, int width) {
  int x = 0;
  for (; x + kHalveBlock <= width; x += kHalveBlock)
    for (int i = 0; i < kHalveBlock; ++i) {
      const size_t s = size_t(x + i) * 2;
      out[x + i] = Average4(row0[s], row0[s + 1], row1[s], row1[s + 1]);
    }
  for (; x < width; ++x) {
    const size_t s = size_t(x) * 2;
    out[x] = Average4(row0[s], row0[s + 1], row1[s], row1[s + 1]);
  }
}

}  // namespace

void halvePixels(const uint32_t* from, int width, int height, size_t fromPitch, uint32_t* to, size_t toPitch) {
  const int toWidth = width > 1 ? width / 2 : 1, toHeight = height > 1 ? height / 2 : 1;
  // A side of 1 takes its one texel twice; an odd side drops its last one.
  const size_t below = height > 1 ? fromPitch : 0;
  const auto* source = reinterpret_cast<const unsigned char*>(from);
  auto* target = reinterpret_cast<unsigned char*>(to);
  for (int y = 0; y < toHeight; ++y) {
    const auto* row0 = reinterpret_cast<const uint32_t*>(source + size_t(y) * 2 * fromPitch);
    const auto* row1 = reinterpret_cast<const uint32_t*>(source + size_t(y) * 2 * fromPitch + below);
    auto* out = reinterpret_cast<uint32_t*>(target + size_t(y) * toPitch);
    if (width > 1)
      HalveRow(row0, row1, out, toWidth);
    else
      out[0] = Average4(row0[0], row0[0], row1[0], row1[0]);
  }
}

DecodedImage halveImage(const DecodedImage& level) {
  DecodedImage next;
  next.hasAlpha = level.hasAlpha;
  next.width = level.width > 1 ? level.width / 2 : 1;
  next.height = level.height > 1 ? level.height / 2 : 1;
  next.pixels.resize(size_t(next.width) * next.height);
  halvePixels(level.pixels.data(), level.width, level.height, size_t(level.width) * 4, next.pixels.data(),
              size_t(next.width) * 4);
  return next;
}

}  // namespace d3dx
