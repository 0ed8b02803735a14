#include "ImageFiles.h"

#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kJpegQuality = 92;
// Rounds of colour bleeding into fully transparent pixels, so that filtered
// and mip-mapped edges do not pick up black fringes.
constexpr int kBleedRounds = 6;

struct Rgba {
  int width = 0, height = 0;
  std::vector<uint8_t> px;  // straight (not premultiplied) R, G, B, A
  uint8_t* at(int x, int y) { return &px[(size_t(y) * width + x) * 4]; }
};

Rgba Unpremultiply(cairo_surface_t* s) {
  cairo_surface_flush(s);
  Rgba out;
  out.width = cairo_image_surface_get_width(s);
  out.height = cairo_image_surface_get_height(s);
  out.px.resize(size_t(out.width) * out.height * 4);
  const int stride = cairo_image_surface_get_stride(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < out.height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < out.width; ++x) {
      uint32_t p = row[x];
      uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      uint8_t* o = out.at(x, y);
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
      } else {
        o[0] = uint8_t((r * 255 + a / 2) / a);
        o[1] = uint8_t((g * 255 + a / 2) / a);
        o[2] = uint8_t((b * 255 + a / 2) / a);
        o[3] = uint8_t(a);
      }
    }
  }
  return out;
}

// Gives transparent pixels the average colour of their coloured neighbours.
void BleedColour(Rgba& img) {
  std::vector<uint8_t> known(size_t(img.width) * img.height);
  for (size_t i = 0; i < known.size(); ++i) known[i] = img.px[i * 4 + 3] != 0;
  for (int round = 0; round < kBleedRounds; ++round) {
    std::vector<uint8_t> next = known;
    std::vector<uint8_t> px = img.px;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        size_t i = size_t(y) * img.width + x;
        if (known[i]) continue;
        int sum[3] = {0, 0, 0}, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= img.width || ny >= img.height) continue;
            size_t j = size_t(ny) * img.width + nx;
            if (!known[j]) continue;
            for (int c = 0; c < 3; ++c) sum[c] += img.px[j * 4 + c];
            ++n;
          }
        if (n == 0) continue;
        for (int c = 0; c < 3; ++c) px[i * 4 + c] = uint8_t(sum[c] / n);
        next[i] = 1;
      }
    img.px.swap(px);
    known.swap(next);
  }
}

struct File {
  FILE* f;
  explicit File(const std::string& path) : f(std::fopen(path.c_str(), "wb")) {
    if (!f) throw std::runtime_error("cannot write " + path);
  }
  ~File() { if (f) std::fclose(f); }
  void bytes(const void* p, size_t n) { std::fwrite(p, 1, n, f); }
  void u8(uint8_t v) { bytes(&v, 1); }
  void u16(uint16_t v) { u8(v & 255); u8(v >> 8); }
  void u32(uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); }
};

void WriteBmpHeader(File& f, const Rgba& img, int bits, uint32_t infoSize, uint32_t compression) {
  const uint32_t rowBytes = ((uint32_t(img.width) * bits / 8 + 3) / 4) * 4;
  const uint32_t dataSize = rowBytes * img.height;
  const uint32_t offset = 14 + infoSize;
  f.bytes("BM", 2);
  f.u32(offset + dataSize);
  f.u32(0);
  f.u32(offset);
  f.u32(infoSize);
  f.u32(img.width);
  f.u32(img.height);  // positive: rows stored bottom-up
  f.u16(1);
  f.u16(bits);
  f.u32(compression);
  f.u32(dataSize);
  f.u32(2835);  // 72 dpi
  f.u32(2835);
  f.u32(0);
  f.u32(0);
}

void WriteBmpRows(File& f, const Rgba& img, int bits) {
  const size_t rowBytes = ((size_t(img.width) * bits / 8 + 3) / 4) * 4;
  std::vector<uint8_t> row(rowBytes, 0);
  for (int y = img.height - 1; y >= 0; --y) {
    const uint8_t* src = &img.px[size_t(y) * img.width * 4];
    for (int x = 0; x < img.width; ++x) {
      uint8_t* d = &row[size_t(x) * bits / 8];
      d[0] = src[x * 4 + 2];
      d[1] = src[x * 4 + 1];
      d[2] = src[x * 4 + 0];
      if (bits == 32) d[3] = src[x * 4 + 3];
    }
    f.bytes(row.data(), row.size());
  }
}

void WriteBmp(const std::string& path, const Rgba& img, int bits) {
  File f(path);
  WriteBmpHeader(f, img, bits, 40, 0);
  WriteBmpRows(f, img, bits);
}

void WriteTga(const std::string& path, const Rgba& img) {
  File f(path);
  f.u8(0);   // no image id
  f.u8(0);   // no colour map
  f.u8(2);   // uncompressed true colour
  for (int i = 0; i < 5; ++i) f.u8(0);
  f.u16(0);
  f.u16(0);
  f.u16(img.width);
  f.u16(img.height);
  f.u8(32);
  f.u8(0x28);  // 8 alpha bits, first row at the top
  std::vector<uint8_t> row(size_t(img.width) * 4);
  for (int y = 0; y < img.height; ++y) {
    const uint8_t* src = &img.px[size_t(y) * img.width * 4];
    for (int x = 0; x < img.width; ++x) {
      row[x * 4 + 0] = src[x * 4 + 2];
      row[x * 4 + 1] = src[x * 4 + 1];
      row[x * 4 + 2] = src[x * 4 + 0];
      row[x * 4 + 3] = src[x * 4 + 3];
    }
    f.bytes(row.data(), row.size());
  }
}

void WriteJpeg(const std::string& path, const Rgba& img) {
  File f(path);
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f.f);
  c.image_width = img.width;
  c.image_height = img.height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, kJpegQuality, TRUE);
  c.dct_method = JDCT_ISLOW;  // the exact integer transform: same bytes on every run
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(img.width) * 3);
  while (c.next_scanline < c.image_height) {
    const uint8_t* src = &img.px[size_t(c.next_scanline) * img.width * 4];
    for (int x = 0; x < img.width; ++x) {
      // Opaque images: whatever alpha is left is composited over black.
      unsigned a = src[x * 4 + 3];
      for (int ch = 0; ch < 3; ++ch) row[x * 3 + ch] = uint8_t(src[x * 4 + ch] * a / 255);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
}

// The 1-bit mask below an icon's colour rows: set where the image is clear.
void WriteIconMask(File& f, const Rgba& img) {
  const size_t rowBytes = ((size_t(img.width) + 31) / 32) * 4;
  for (int y = img.height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < img.width; ++x)
      if (img.px[(size_t(y) * img.width + x) * 4 + 3] == 0) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
    f.bytes(row.data(), row.size());
  }
}

}  // namespace

void WriteImage(const std::string& path, cairo_surface_t* surface, ImageFormat format) {
  Rgba img = Unpremultiply(surface);
  switch (format) {
    case ImageFormat::Jpeg: WriteJpeg(path, img); break;
    case ImageFormat::Bmp24:
      for (size_t i = 0; i < img.px.size(); i += 4) {
        unsigned a = img.px[i + 3];
        for (int ch = 0; ch < 3; ++ch) img.px[i + ch] = uint8_t(img.px[i + ch] * a / 255);
      }
      WriteBmp(path, img, 24);
      break;
    case ImageFormat::Bmp32: BleedColour(img); WriteBmp(path, img, 32); break;
    case ImageFormat::Tga32: BleedColour(img); WriteTga(path, img); break;
  }
}

void WriteBmpWithMasks(const std::string& path, cairo_surface_t* surface) {
  Rgba img = Unpremultiply(surface);
  File f(path);
  WriteBmpHeader(f, img, 32, 108, 3 /* BI_BITFIELDS */);
  f.u32(0x00FF0000);  // red, green, blue, alpha masks
  f.u32(0x0000FF00);
  f.u32(0x000000FF);
  f.u32(0xFF000000);
  f.u32(0x73524742);  // 'sRGB'
  for (int i = 0; i < 12; ++i) f.u32(0);  // endpoints and gamma, unused for sRGB
  WriteBmpRows(f, img, 32);
}

void WriteIconFile(const std::string& path, cairo_surface_t* surface, bool cursor) {
  Rgba img = Unpremultiply(surface);
  if (img.width > 255 || img.height > 255) throw std::runtime_error(path + ": an icon holds at most 255 pixels a side");
  const uint32_t colourBytes = uint32_t(img.width) * img.height * 4;
  const uint32_t maskBytes = (uint32_t(img.width) + 31) / 32 * 4 * img.height;
  const uint32_t imageBytes = 40 + colourBytes + maskBytes;
  File f(path);
  f.u16(0);
  f.u16(cursor ? 2 : 1);  // resource type
  f.u16(1);               // one image
  f.u8(uint8_t(img.width));
  f.u8(uint8_t(img.height));
  f.u8(0);  // no palette
  f.u8(0);
  f.u16(cursor ? 0 : 1);   // icon: planes; cursor: hot spot x
  f.u16(cursor ? 0 : 32);  // icon: bits per pixel; cursor: hot spot y
  f.u32(imageBytes);
  f.u32(6 + 16);  // the image follows the one directory entry
  // The image's own header counts the colour and the mask rows together.
  f.u32(40);
  f.u32(img.width);
  f.u32(uint32_t(img.height) * 2);
  f.u16(1);
  f.u16(32);
  f.u32(0);  // BI_RGB
  f.u32(colourBytes + maskBytes);
  for (int i = 0; i < 4; ++i) f.u32(0);
  WriteBmpRows(f, img, 32);
  WriteIconMask(f, img);
}
