// Clear's rectangles and the viewport: a null rectangle pointer clears the
// whole viewport whatever the count; a count of 0 with rectangles clears
// nothing.
#include "draw_fixture.h"

#include <ostream>

namespace {

using drawtest::DrawTest;

constexpr DWORD kBefore = 0xFF000000, kAfter = 0xFFFFFFFF;

struct ClearCase {
  const char* name;
  DWORD count;
  bool rects;                         // the rectangle (10, 10)-(50, 50), else a null pointer
  bool quarter;                       // the viewport is the top-left quarter, else the whole target
  DWORD inRect, inViewport, outside;  // expected at (20, 20), (200, 200), (500, 400)
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ClearArea : public DrawTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearArea, CoversWhatDirect3DClears) {
  const ClearCase& c = GetParam();
  ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET, kBefore, 1.0f, 0), D3D_OK);
  D3DVIEWPORT9 viewport{
      0, 0, c.quarter ? UINT(kWidth / 2) : UINT(kWidth), c.quarter ? UINT(kHeight / 2) : UINT(kHeight), 0.0f, 1.0f};
  ASSERT_EQ(m_device->SetViewport(&viewport), D3D_OK);
  const D3DRECT rect{10, 10, 50, 50};
  EXPECT_EQ(m_device->Clear(c.count, c.rects ? &rect : nullptr, D3DCLEAR_TARGET, kAfter, 1.0f, 0), D3D_OK);
  std::vector<DWORD> pixels = ReadBack();
  EXPECT_EQ(pixels[20 * kWidth + 20], c.inRect);
  EXPECT_EQ(pixels[200 * kWidth + 200], c.inViewport);
  EXPECT_EQ(pixels[400 * kWidth + 500], c.outside);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, ClearArea,
    ::testing::Values(ClearCase{"NoRectangles", 0, false, false, kAfter, kAfter, kAfter},
                      ClearCase{"CountWithNullPointer", 1, false, false, kAfter, kAfter, kAfter},
                      ClearCase{"ZeroCountWithRectangles", 0, true, false, kBefore, kBefore, kBefore},
                      ClearCase{"OneRectangle", 1, true, false, kAfter, kBefore, kBefore},
                      ClearCase{"NoRectanglesInAViewport", 0, false, true, kAfter, kAfter, kBefore},
                      ClearCase{"CountWithNullPointerInAViewport", 1, false, true, kAfter, kAfter, kBefore}));

}  // namespace
