// A GDI drawing surface for text: a 32-bit top-down DIB section in a memory
// device context, filled with magenta, that one text pass draws into and
// TexMember::CopyFromDC then consumes.
#pragma once
#include <windows.h>

#include <cstdint>

struct TextDC {
  HDC dc;
  HBITMAP bitmap;
  uint32_t* pixels;  // 0x00RRGGBB, rows top-down, width x 4 bytes per row
  RECT rect;

  static constexpr uint32_t kBackground = 0x00FF00FF;

  static bool Create(TextDC* surface, int32_t width, int32_t height);
  // (x, y) is the top-left corner of the text; a font is made for the call
  // and deleted again.
  static bool PutText(TextDC* surface, int32_t x, int32_t y, const char* face, const char* text, int32_t count,
                      int32_t height, int32_t r, int32_t g, int32_t b);
};
