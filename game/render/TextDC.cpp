/*
 * Draws text with GDI into memory that the program can read as plain pixels. Create makes the
 * surface and fills it with magenta, and PutText can then be called repeatedly on it. Pixels that
 * are still magenta afterwards are the ones no text has touched.
 */
#include "TextDC.h"

bool TextDC::Create(TextDC* surface, int32_t width, int32_t height) {
  surface->dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  surface->bitmap = CreateDIBSection(surface->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  surface->pixels = static_cast<uint32_t*>(bits);
  surface->rect = {0, 0, width, height};
  // GDI draws into the selected bitmap, so this must precede the fill.
  SelectObject(surface->dc, surface->bitmap);
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 255));
  FillRect(surface->dc, &surface->rect, brush);
  DeleteObject(brush);
  // Keeps TextOutA from painting a box behind the glyphs over the magenta.
  SetBkMode(surface->dc, TRANSPARENT);
  return true;
}

bool TextDC::PutText(TextDC* surface, int32_t x, int32_t y, const char* face, const char* text, int32_t count,
                     int32_t height, int32_t r, int32_t g, int32_t b) {
  // Smoothed edges would blend text colour with magenta, and CopyFromDC would keep those mixed
  // pixels as opaque ones.
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
  SelectObject(surface->dc, font);
  SetTextColor(surface->dc, RGB(r, g, b));
  TextOutA(surface->dc, x, y, text, count);
  DeleteObject(font);
  return true;
}
