// Text drawn into a DIB section through the GDI stand-in, with real fonts.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <set>

namespace {

// A 32-bit DIB pixel is 0x00RRGGBB while a COLORREF is 0x00BBGGRR. Magenta reads the same in both
// orders.
constexpr uint32_t kMagenta = 0x00FF00FF;

struct Surface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  // This memory belongs to the bitmap and is gone once the destructor has deleted it.
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;

  Surface(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    // A negative height makes the section top-down, so row 0 comes first in memory. Rows of 32-bit
    // pixels need no padding, which is why at() can use the width as its stride.
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<uint32_t*>(bits);
    SelectObject(dc, bitmap);
    RECT rect = {0, 0, w, h};
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    // With an opaque background TextOutA would also fill the cell behind the glyphs, and ink()
    // would measure the cell and not the text.
    SetBkMode(dc, TRANSPARENT);
  }
  ~Surface() {
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  void put(int x, int y, const char* face, const char* text, int count, int height, COLORREF color) {
    // A positive height asks for the height of the character cell, not of the letters alone.
    // Without antialiasing a pixel is either the text colour or untouched, which the exact colour
    // sets in the tests depend on.
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
    SelectObject(dc, font);
    SetTextColor(dc, color);
    TextOutA(dc, x, y, text, count);
    DeleteObject(font);
  }
  uint32_t at(int x, int y) const { return pixels[y * width + x]; }
  // Bounding box of every pixel that is not the background.
  RECT ink() const {
    // The box starts inside out, so right stays -1 when nothing was drawn. Right and bottom are
    // the last inked pixels themselves, unlike in a usual RECT, where they lie one past the end.
    RECT box = {width, height, -1, -1};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at(x, y) != kMagenta) {
          box.left = std::min<LONG>(box.left, x);
          box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x);
          box.bottom = std::max<LONG>(box.bottom, y);
        }
    return box;
  }
  // Comparing the whole set with the expected one also catches a single stray or blended pixel.
  std::set<uint32_t> colours() const {
    std::set<uint32_t> seen;
    for (int i = 0; i < width * height; ++i) seen.insert(pixels[i]);
    return seen;
  }
};

TEST(GdiSurface, FillRectPaintsEveryPixelExactly) {
  Surface s(640, 480);
  ASSERT_NE(s.pixels, nullptr);
  EXPECT_EQ(s.colours(), std::set<uint32_t>{kMagenta});
}

// Sections are made and freed every frame; whatever the last one held, a new
// one of any size starts black, and a rectangle fill reaches its clipped
// rectangle and nothing else.
TEST(GdiSurface, NewSectionsStartBlackAndFillsStayInTheirRectangle) {
  // The fills overhang the top-left section on its left, overhang the next at the lower right,
  // cover a section exactly, and have no width at all. The first should paint columns 0 to 19 of
  // rows 3 to 8, the second columns 60 to 63 of rows 30 and 31, and the last nothing.
  const struct {
    int width, height;
    RECT fill;
  } cases[] = {{64, 32, {-5, 3, 20, 9}}, {64, 32, {60, 30, 90, 50}}, {16, 8, {0, 0, 16, 8}}, {128, 64, {5, 5, 5, 9}}};
  for (const auto& c : cases) {
    { Surface painted(c.width, c.height); }  // freed magenta
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), c.width, -c.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bits, nullptr);
    SelectObject(dc, bitmap);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    // This runs before the fill, while any colour left over from the freed surface would still
    // show.
    for (int i = 0; i < c.width * c.height; ++i) ASSERT_EQ(pixels[i], 0u) << c.width << "x" << c.height << " at " << i;
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &c.fill, brush);
    DeleteObject(brush);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // The right and bottom edges are not part of a filled rectangle.
        const bool inside = x >= c.fill.left && x < c.fill.right && y >= c.fill.top && y < c.fill.bottom;
        ASSERT_EQ(pixels[y * c.width + x], inside ? 0x00010203u : 0u)
            << c.width << "x" << c.height << " at " << x << "," << y;
      }
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

TEST(GdiSurface, RefusesBottomUpAndHugeSections) {
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info = {};
  // A positive height means bottom-up rows, the only thing wrong with this header.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, 16, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  // The non-null start shows that the refused call clears the pointer.
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  info.bmiHeader.biHeight = -100000;
  EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  // The height is valid again, which leaves the 24-bit depth as the reason to refuse.
  info.bmiHeader.biHeight = -16;
  info.bmiHeader.biBitCount = 24;
  EXPECT_EQ(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  DeleteDC(dc);
}

struct TextCase {
  const char* face;
  int height;
  const char* text;
};

// Test names carry the face and height, without blanks.
void PrintTo(const TextCase& c, std::ostream* os) {
  for (const char* p = c.face; *p; ++p) *os << (*p == ' ' ? '_' : *p);
  *os << "_" << c.height;
}

class GdiText : public ::testing::TestWithParam<TextCase> {};

// Digits only, so the ink runs from the digits' top to the baseline.
TEST_P(GdiText, MonochromeGlyphsSitBelowTheCellTop) {
  const TextCase& c = GetParam();
  Surface s(640, 480);
  // The text starts well inside the surface, so no edge cuts off the measured ink.
  const int x = 100, y = 200;
  s.put(x, y, c.face, c.text, int(strlen(c.text)), c.height, RGB(255, 255, 255));
  // Exactly two colours means that text was drawn and that no edge was smoothed.
  std::set<uint32_t> expected = {kMagenta, 0x00FFFFFF};
  EXPECT_EQ(s.colours(), expected);
  RECT box = s.ink();
  ASSERT_GE(box.right, 0) << "nothing drawn";
  EXPECT_GE(box.left, x);
  EXPECT_LE(box.left, x + c.height / 4);
  // Digits stand about 70 % of the cell's height above a baseline about 80 %
  // down the cell.
  EXPECT_GE(box.top, y + c.height * 10 / 100);
  // For height 24 and y = 200 the integer divisions give a top between 202 and 207 and a bottom
  // from 216 to 220.
  EXPECT_LE(box.top, y + c.height * 30 / 100);
  EXPECT_GE(box.bottom, y + c.height * 70 / 100);
  EXPECT_LT(box.bottom, y + c.height * 90 / 100);
  // This catches text that breaks off early: twelve characters at height 24 must span more than 72
  // pixels.
  EXPECT_GT(box.right - box.left, int(strlen(c.text)) * c.height / 4);
}

INSTANTIATE_TEST_SUITE_P(Faces, GdiText,
                         ::testing::Values(TextCase{"Arial", 24, "00:01:23'456"},
                                           TextCase{"MS Gothic", 12, "1234567890"},
                                           TextCase{"Arial", 15, "12:34:56'78"}, TextCase{"MS Gothic", 20, "0123"}));

TEST(GdiTextOut, NulInsideTheCountDrawsNothing) {
  Surface a(200, 50), b(200, 50);
  a.put(0, 0, "Arial", "12", 2, 15, RGB(255, 255, 255));
  // The count of 4 covers the NUL and the 8 after it. Matching the surface that got only "12"
  // means that neither leaves any ink.
  const char withNul[4] = {'1', '2', '\0', '8'};
  b.put(0, 0, "Arial", withNul, 4, 15, RGB(255, 255, 255));
  for (int i = 0; i < 200 * 50; ++i) ASSERT_EQ(a.pixels[i], b.pixels[i]) << i;
}

TEST(GdiTextOut, TextColourIsExactAndClippedAtTheEdges) {
  Surface s(64, 16);
  // The cell begins above the surface, is taller than its 16 rows, and the text runs past column
  // 63, so it is cut at the top, bottom and right. The colour must arrive as red C8, green 64,
  // blue 32.
  s.put(50, -5, "Arial", "WWWW", 4, 24, RGB(200, 100, 50));
  std::set<uint32_t> expected = {kMagenta, 0x00C86432};
  EXPECT_EQ(s.colours(), expected);
}

TEST(GdiTextOut, FontsMadeAndDeletedEveryCallKeepWorking) {
  Surface s(128, 32);
  // Each call to put() makes, selects and deletes its own font, and the two faces alternate, so
  // 500 handles come and go on one device context.
  for (int i = 0; i < 500; ++i) s.put(0, 0, (i & 1) ? "Arial" : "MS Gothic", "8", 1, 12, RGB(0, 0, 0));
  // Black is not the background colour, so finding it shows that text was drawn.
  EXPECT_TRUE(s.colours().count(0u));
}

TEST(GdiObjects, StaleHandlesAreRefused) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));
  HDC dc = CreateCompatibleDC(nullptr);
  RECT r = {0, 0, 1, 1};
  // The device context is still valid here, so the deleted brush is what makes the fill return 0.
  EXPECT_EQ(FillRect(dc, &r, brush), 0);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  // The context was deleted just above, so drawing through it has to fail as well.
  EXPECT_FALSE(TextOutA(dc, 0, 0, "x", 1));
}

}  // namespace
