// TextOutA: glyphs rendered by FreeType straight into the DIB section.
#include "gdi_state.h"

#include "gdi_fontface.h"

#include <algorithm>

namespace gdi {

namespace {

uint32_t blend(uint32_t under, uint32_t over, unsigned coverage) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    unsigned a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
    out |= ((a * (255 - coverage) + b * coverage + 127) / 255) << shift;
  }
  return out;
}

// Writes one rendered glyph with its top-left corner at (left, top).
void putGlyph(const FT_Bitmap& glyph, Bitmap& target, int left, int top, uint32_t pixel) {
  for (unsigned row = 0; row < glyph.rows; ++row) {
    int y = top + int(row);
    if (y < 0 || y >= target.height) continue;
    const unsigned char* src = glyph.buffer + long(row) * glyph.pitch;
    uint32_t* dst = target.pixels.data() + size_t(y) * target.width;
    for (unsigned col = 0; col < glyph.width; ++col) {
      int x = left + int(col);
      if (x < 0 || x >= target.width) continue;
      unsigned coverage = 0;
      if (glyph.pixel_mode == FT_PIXEL_MODE_MONO)
        coverage = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
      else if (glyph.pixel_mode == FT_PIXEL_MODE_GRAY)
        coverage = glyph.num_grays > 1 ? src[col] * 255u / (glyph.num_grays - 1) : 0;
      if (coverage == 255)
        dst[x] = pixel;
      else if (coverage)
        dst[x] = blend(dst[x], pixel, coverage);
    }
  }
}

}  // namespace

void drawText(FontFace* f, Bitmap& target, int x, int y, const char* text, int count, uint32_t pixel,
              bool monochrome, int bkMode, uint32_t bkPixel) {
  FT_Face face = f->face;
  FT_Int32 loadFlags = FT_LOAD_RENDER | (monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  int penX = x;
  int baseline = y + f->ascent;
  for (int i = 0; i < count; ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0) break;
    // The game's texts are ASCII; bytes above 0x7F are read as Latin-1.
    FT_UInt index = FT_Get_Char_Index(face, byte);
    if (FT_Load_Glyph(face, index, loadFlags) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    if (monochrome && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // An embedded greyscale bitmap: cut at half coverage so only the exact
      // text colour is written.
      FT_Bitmap& b = slot->bitmap;
      for (unsigned r = 0; r < b.rows; ++r)
        for (unsigned c = 0; c < b.width; ++c) {
          unsigned char& v = b.buffer[long(r) * b.pitch + c];
          v = v * 2 >= b.num_grays - 1 ? static_cast<unsigned char>(b.num_grays - 1) : 0;
        }
    }
    int advance = int((slot->advance.x + 32) >> 6);
    if (bkMode == OPAQUE) {
      for (int row = std::max(y, 0); row < std::min(y + f->cellHeight, target.height); ++row)
        for (int col = std::max(penX, 0); col < std::min(penX + advance, target.width); ++col)
          target.pixels[size_t(row) * target.width + col] = bkPixel;
    }
    putGlyph(slot->bitmap, target, penX + slot->bitmap_left, baseline - slot->bitmap_top, pixel);
    penX += advance;
  }
}

}  // namespace gdi

using namespace gdi;

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
  std::lock_guard<std::recursive_mutex> guard(state().lock);
  Dc* dc = lookupDc(hdc);
  if (!dc || (!text && count > 0) || count < 0) return FALSE;
  if (!dc->bitmap || !dc->font || !dc->font->face || count == 0) return TRUE;
  drawText(dc->font->face, *dc->bitmap, x, y, text, count, toPixel(dc->textColor), dc->font->monochrome, dc->bkMode,
           toPixel(dc->bkColor));
  return TRUE;
}
