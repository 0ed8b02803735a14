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

// Renders one character's glyph with FreeType into the face's slot, as drawn.
bool renderGlyph(FT_Face face, unsigned char byte, bool monochrome) {
  FT_Int32 loadFlags = FT_LOAD_RENDER | (monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  // The game's texts are ASCII; bytes above 0x7F are read as Latin-1.
  FT_UInt index = FT_Get_Char_Index(face, byte);
  if (FT_Load_Glyph(face, index, loadFlags) != 0) return false;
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
  return true;
}

// The glyph of one character, rendered on first use and kept with the face;
// null when FreeType has none. A glyph that cannot be kept is left in the slot.
const RenderedGlyph* glyphFor(FontFace* f, unsigned char byte, bool monochrome, RenderedGlyph& live) {
  std::vector<RenderedGlyph>& glyphs = f->glyphs[monochrome ? 1 : 0];
  if (glyphs.empty()) glyphs.resize(256);
  RenderedGlyph& g = glyphs[byte];
  if (g.state == RenderedGlyph::kUnknown) {
    if (!renderGlyph(f->face, byte, monochrome)) {
      g.state = RenderedGlyph::kFailed;
    } else {
      FT_GlyphSlot slot = f->face->glyph;
      const FT_Bitmap& b = slot->bitmap;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      g.advanceX = slot->advance.x;
      g.bitmap = b;
      if (b.pitch < 0) {
        g.state = RenderedGlyph::kUncached;
      } else {
        g.pixels.assign(b.buffer, b.buffer + size_t(b.rows) * size_t(b.pitch));
        g.bitmap.buffer = g.pixels.data();
        g.state = RenderedGlyph::kReady;
      }
    }
  }
  if (g.state == RenderedGlyph::kFailed) return nullptr;
  if (g.state == RenderedGlyph::kReady) return &g;
  if (!renderGlyph(f->face, byte, monochrome)) return nullptr;
  FT_GlyphSlot slot = f->face->glyph;
  live.bitmap = slot->bitmap;
  live.left = slot->bitmap_left;
  live.top = slot->bitmap_top;
  live.advanceX = slot->advance.x;
  return &live;
}

}  // namespace

void drawText(FontFace* f, Bitmap& target, int x, int y, const char* text, int count, uint32_t pixel, bool monochrome,
              int bkMode, uint32_t bkPixel) {
  int penX = x;
  int baseline = y + f->ascent;
  RenderedGlyph live;
  for (int i = 0; i < count; ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    if (byte == 0) break;
    const RenderedGlyph* glyph = glyphFor(f, byte, monochrome, live);
    if (!glyph) continue;
    int advance = int((glyph->advanceX + 32) >> 6);
    if (bkMode == OPAQUE) {
      for (int row = std::max(y, 0); row < std::min(y + f->cellHeight, target.height); ++row)
        for (int col = std::max(penX, 0); col < std::min(penX + advance, target.width); ++col)
          target.pixels[size_t(row) * target.width + col] = bkPixel;
    }
    putGlyph(glyph->bitmap, target, penX + glyph->left, baseline - glyph->top, pixel);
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
