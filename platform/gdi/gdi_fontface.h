// A FreeType face sized for one CreateFontA height; shared by the font cache
// and the text output.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

namespace gdi {

// A glyph as FreeType rendered it for one character, kept so that text drawn
// every frame is rendered once.
struct RenderedGlyph {
  enum State : unsigned char { kUnknown, kFailed, kReady, kUncached };
  State state = kUnknown;
  FT_Bitmap bitmap{};  // buffer points into pixels
  std::vector<unsigned char> pixels;
  int left = 0, top = 0;
  FT_Pos advanceX = 0;
};

struct FontFace {
  FT_Face face = nullptr;
  int ascent = 0;      // pixels from the cell's top to the baseline
  int cellHeight = 0;  // pixels from the cell's top to its bottom
  // By character byte, for greyscale [0] and monochrome [1] rendering.
  std::vector<RenderedGlyph> glyphs[2];
  ~FontFace() {
    if (face) FT_Done_Face(face);
  }
};

}  // namespace gdi
