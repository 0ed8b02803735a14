/*
 * Turns Cairo surfaces into JPEG, BMP, TGA, icon and cursor files. Both public functions first
 * convert the surface to straight R, G, B, A bytes, stored top row first, and work from that copy,
 * so the surface's pixels stay as they were. WriteImage then prepares the transparent pixels to
 * suit the format and passes the copy to a writer, while WriteIconFile lays out its directory and
 * images itself. Output goes through a small file wrapper that writes numbers low byte first and
 * closes the file when it leaves scope. The headers carry sizes and offsets worked out in advance,
 * so a change to a row layout must be matched there.
 */
#include "ImageFiles.h"

#include <algorithm>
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

// Rows are packed with no padding, top row first, so pixel (x, y) starts at byte (y * width + x) *
// 4. at() does no range check.
struct Rgba {
  int width = 0, height = 0;
  std::vector<uint8_t> px;  // straight (not premultiplied) R, G, B, A
  uint8_t* at(int x, int y) { return &px[(size_t(y) * width + x) * 4]; }
};

// Cairo stores ARGB32 as native-endian words with colour already multiplied by alpha. Dividing by
// alpha undoes that, and adding a / 2 first rounds to nearest: red 64 at alpha 128 gives (16320 +
// 64) / 128 = 128. The flush must come before the data is read, or pending drawing could be
// missing; rows are stepped by the stride, which may exceed width * 4.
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
      // Alpha 0 holds no colour to recover and would divide by zero, so the pixel becomes all
      // zeros. BleedColour may fill in its colour later.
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
  // One flag per pixel, set once its colour can be used: at first where alpha is not zero, later
  // also where a round has filled it in.
  std::vector<uint8_t> known(size_t(img.width) * img.height);
  for (size_t i = 0; i < known.size(); ++i) known[i] = img.px[i * 4 + 3] != 0;
  for (int round = 0; round < kBleedRounds; ++round) {
    // A round reads the old arrays and writes to copies, so a pixel filled now cannot feed its
    // neighbours until the next round. Colour thus spreads one pixel outward per round in every
    // direction, whatever the scan order.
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
        // Colour alone is written; alpha stays 0, so the picture looks the same when drawn
        // unfiltered.
        for (int c = 0; c < 3; ++c) px[i * 4 + c] = uint8_t(sum[c] / n);
        next[i] = 1;
      }
    img.px.swap(px);
    known.swap(next);
  }
}

// Owns the open handle: the constructor throws if the file can't be opened, and the destructor
// closes it on any exit from the scope. Multi-byte values are split low byte first on any machine,
// so 0x0102 is written as 02 01.
struct File {
  FILE* f;
  explicit File(const std::string& path) : f(std::fopen(path.c_str(), "wb")) {
    if (!f) throw std::runtime_error("cannot write " + path);
  }
  ~File() {
    if (f) std::fclose(f);
  }
  void bytes(const void* p, size_t n) { std::fwrite(p, 1, n, f); }
  void u8(uint8_t v) { bytes(&v, 1); }
  void u16(uint16_t v) {
    u8(v & 255);
    u8(v >> 8);
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
};

// Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes and are stored as
// 16. The fields from infoSize on fill 40 bytes, so infoSize has to be 40 for the pixel offset, 14
// + 40 = 54, to point just past the header.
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

// The row size must follow the same formula as in WriteBmpHeader. The buffer starts zeroed and the
// loop touches pixel bytes only, so the padding at the end of a row stays zero.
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

// The header comes to 18 bytes, followed directly by unpadded B, G, R, A rows. They run top to
// bottom, unlike the BMP rows, and the descriptor byte 0x28 has to agree with that.
void WriteTga(const std::string& path, const Rgba& img) {
  File f(path);
  f.u8(0);  // no image id
  f.u8(0);  // no colour map
  f.u8(2);  // uncompressed true colour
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
  // The component count and colour space must be set before jpeg_set_defaults, which derives its
  // settings from them. Quality and transform come after it, since it would overwrite them.
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, kJpegQuality, TRUE);
  c.dct_method = JDCT_ISLOW;  // the exact integer transform: same bytes on every run
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(img.width) * 3);
  // jpeg_write_scanlines advances next_scanline, which drives this loop and picks the source row.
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

}  // namespace

// Formats with alpha get their edges bled, while opaque ones are composited over black. For Bmp24
// that happens here, because WriteBmpRows drops alpha unread: 200 at alpha 128 becomes 200 * 128 /
// 255 = 100. WriteJpeg does the same sum itself.
void WriteImage(const std::string& path, cairo_surface_t* surface, ImageFormat format) {
  Rgba img = Unpremultiply(surface);
  switch (format) {
    case ImageFormat::Jpeg:
      WriteJpeg(path, img);
      break;
    case ImageFormat::Bmp24:
      for (size_t i = 0; i < img.px.size(); i += 4) {
        unsigned a = img.px[i + 3];
        for (int ch = 0; ch < 3; ++ch) img.px[i + ch] = uint8_t(img.px[i + ch] * a / 255);
      }
      WriteBmp(path, img, 24);
      break;
    case ImageFormat::Bmp32:
      BleedColour(img);
      WriteBmp(path, img, 32);
      break;
    case ImageFormat::Tga32:
      BleedColour(img);
      WriteTga(path, img);
      break;
  }
}

void WriteIconFile(const std::string& path, const std::vector<cairo_surface_t*>& images, bool cursor, int hotX,
                   int hotY) {
  std::vector<Rgba> entries;
  for (cairo_surface_t* s : images) entries.push_back(Unpremultiply(s));
  // Each entry: a BITMAPINFOHEADER with the height doubled, the 32-bit colour
  // rows and the 1-bit mask rows (set where the image is clear), bottom-up.
  auto colourBytes = [](const Rgba& img) { return uint32_t(img.width) * 4 * img.height; };
  auto maskBytes = [](const Rgba& img) { return ((uint32_t(img.width) + 31) / 32) * 4 * img.height; };
  File f(path);
  f.u16(0);
  f.u16(cursor ? 2 : 1);
  f.u16(uint16_t(entries.size()));
  // Image data begins after the 6-byte file header and one 16-byte entry per image. With two 32x32
  // images the first starts at 6 + 32 = 38; it takes 40 + 4096 + 128 = 4264 bytes, so the second
  // starts at 4302.
  uint32_t offset = 6 + 16 * uint32_t(entries.size());
  for (const Rgba& img : entries) {
    const uint32_t size = 40 + colourBytes(img) + maskBytes(img);
    f.u8(uint8_t(img.width));  // 256 would be written as 0; no entry is that large
    f.u8(uint8_t(img.height));
    f.u8(0);  // no palette
    f.u8(0);
    f.u16(cursor ? uint16_t(hotX) : 1);   // icons: planes; cursors: the hot spot
    f.u16(cursor ? uint16_t(hotY) : 32);  // icons: bits per pixel
    f.u32(size);
    f.u32(offset);
    offset += size;
  }
  for (const Rgba& img : entries) {
    f.u32(40);
    f.u32(img.width);
    f.u32(img.height * 2);
    f.u16(1);
    f.u16(32);
    f.u32(0);
    f.u32(colourBytes(img) + maskBytes(img));
    for (int i = 0; i < 4; ++i) f.u32(0);
    for (int y = img.height - 1; y >= 0; --y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = &img.px[(size_t(y) * img.width + x) * 4];
        const uint8_t bgra[4] = {p[2], p[1], p[0], p[3]};
        f.bytes(bgra, 4);
      }
    // Mask rows are padded to 4 bytes, as in maskBytes: 48 pixels need 6 bytes and take 8. The
    // leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1. The buffer is reused and
    // must be cleared for every row.
    std::vector<uint8_t> mask((img.width + 31) / 32 * 4);
    for (int y = img.height - 1; y >= 0; --y) {
      std::fill(mask.begin(), mask.end(), 0);
      for (int x = 0; x < img.width; ++x)
        if (img.px[(size_t(y) * img.width + x) * 4 + 3] == 0) mask[x / 8] |= uint8_t(0x80 >> (x % 8));
      f.bytes(mask.data(), mask.size());
    }
  }
}
