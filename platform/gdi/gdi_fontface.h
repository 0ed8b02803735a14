// A FreeType face sized for one CreateFontA height; shared by the font cache
// and the text output.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

namespace gdi {

struct FontFace {
  FT_Face face = nullptr;
  int ascent = 0;      // pixels from the cell's top to the baseline
  int cellHeight = 0;  // pixels from the cell's top to its bottom
  ~FontFace() {
    if (face) FT_Done_Face(face);
  }
};

}  // namespace gdi
