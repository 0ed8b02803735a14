// Draws whose edges and texel boundaries fall exactly on pixel centres, drawn
// along both present paths: each path gives the pixels Direct3D 9's rules
// give, so both give the same. The rules: pixel centres at integer window
// coordinates; a centre on an edge belongs to the triangle when the edge is a
// top edge (horizontal, the rest of the triangle below it) or a left edge;
// point sampling takes texel floor(u * width), floor(v * height).
#include "draw_fixture.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using drawtest::DrawTest;
using drawtest::PresentPath;

constexpr DWORD kClear = 0xFF000000u;
constexpr PresentPath kPaths[] = {PresentPath::kWindowFramebuffer, PresentPath::kOwnFramebuffer};
// Texel positions within this distance of a texel edge count as on it: the
// game's own sizes (0.08 of the screen, ...) are not exact in binary.
constexpr double kOnTexelEdge = 1e-6;

const char* PathName(PresentPath path) {
  return path == PresentPath::kWindowFramebuffer ? "window framebuffer" : "own framebuffer";
}

struct Point {
  double x, y;
};

// Twice the signed area of (a, b, p): positive when p lies right of a->b on
// the screen, y pointing down, for a clockwise triangle.
double EdgeFunction(Point a, Point b, Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// The top-left rule for a clockwise triangle (as seen with y down): a top
// edge runs horizontally to the right, a left edge runs upwards.
bool Covers(const Point (&t)[3], Point p) {
  for (int i = 0; i < 3; ++i) {
    Point a = t[i], b = t[(i + 1) % 3];
    double e = EdgeFunction(a, b, p);
    bool topLeft = (a.y == b.y && b.x > a.x) || b.y < a.y;
    if (e < 0 || (e == 0 && !topLeft)) return false;
  }
  return true;
}

// A triangle drawn in one colour from pre-transformed vertices, clockwise.
struct Triangle {
  Point corner[3];
  DWORD colour;
};

struct FillCase {
  const char* name;
  std::vector<Triangle> triangles;  // drawn in order
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// The region every case stays inside.
constexpr int kRegionX = 0, kRegionY = 0, kRegionW = 64, kRegionH = 48;

// The frame's region as the rules draw it, or as a device drew it.
std::vector<DWORD> ExpectedFill(const FillCase& c) {
  std::vector<DWORD> pixels(size_t(kRegionW) * kRegionH, kClear);
  for (const Triangle& t : c.triangles)
    for (int y = 0; y < kRegionH; ++y)
      for (int x = 0; x < kRegionW; ++x)
        if (Covers(t.corner, Point{double(kRegionX + x), double(kRegionY + y)}))
          pixels[size_t(y) * kRegionW + x] = t.colour;
  return pixels;
}

// Lists up to five pixels where got differs from want; empty when none does.
std::string Differences(const std::vector<DWORD>& got, const std::vector<DWORD>& want, int width, int left, int top) {
  std::ostringstream out;
  int count = 0;
  for (size_t i = 0; i < want.size() && i < got.size(); ++i)
    if (got[i] != want[i] && count++ < 5)
      out << " (" << left + int(i % width) << "," << top + int(i / width) << "): " << std::hex << got[i] << " not "
          << want[i] << std::dec;
  if (got.size() != want.size()) return "no frame";
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ:" + out.str();
}

class FillTies : public DrawTest, public ::testing::WithParamInterface<FillCase> {
 protected:
  std::vector<DWORD> Draw(PresentPath path) {
    Open(path);
    if (HasFatalFailure()) return {};
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    DrawFrame(kClear, [&] {
      for (const Triangle& t : GetParam().triangles) {
        std::vector<drawtest::ScreenVertex> v;
        for (const Point& p : t.corner) v.push_back({float(p.x), float(p.y), 0.5f, 1.0f, t.colour});
        EXPECT_EQ(DrawVertices(drawtest::kScreenVertexFvf, D3DPT_TRIANGLELIST, 1, v), D3D_OK);
      }
    });
    std::vector<DWORD> region;
    for (int y = kRegionY; y < kRegionY + kRegionH; ++y)
      for (int x = kRegionX; x < kRegionX + kRegionW; ++x) region.push_back(Pixel(x, y));
    return region;
  }
};

TEST_P(FillTies, FollowTheTopLeftRuleOnBothPresentPaths) {
  const std::vector<DWORD> want = ExpectedFill(GetParam());
  std::vector<DWORD> drawn[2];
  for (int i = 0; i < 2; ++i) {
    drawn[i] = Draw(kPaths[i]);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Differences(drawn[i], want, kRegionW, kRegionX, kRegionY), "") << PathName(kPaths[i]);
  }
  EXPECT_EQ(Differences(drawn[1], drawn[0], kRegionW, kRegionX, kRegionY), "") << "the two paths";
}

// Transformed vertices across the whole clip square of a viewport: its
// bounds are pixel centres, so the viewport's top row and left column are
// drawn and the row and column after it are not.
TEST_F(DrawTest, ViewportBoundsOnPixelCentresFollowTheTopLeftRuleOnBothPresentPaths) {
  const D3DVIEWPORT9 viewport = {16, 8, 32, 24, 0.0f, 1.0f};
  constexpr int kLeft = 8, kTop = 4, kRight = 56, kBottom = 40;  // the pixels looked at
  std::vector<DWORD> want;
  for (int y = kTop; y < kBottom; ++y)
    for (int x = kLeft; x < kRight; ++x) want.push_back(x >= 16 && x < 48 && y >= 8 && y < 32 ? 0xFFFFFFFFu : kClear);
  std::vector<DWORD> drawn[2];
  for (int i = 0; i < 2; ++i) {
    Open(kPaths[i]);
    ASSERT_FALSE(HasFatalFailure());
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    m_device->SetTransform(D3DTS_PROJECTION, &identity);
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    MakeQuad(-1, -1, 1, 1);
    DrawFrame(kClear, [&] {
      ASSERT_EQ(m_device->SetViewport(&viewport), D3D_OK);
      EXPECT_EQ(DrawQuad(), D3D_OK);
    });
    for (int y = kTop; y < kBottom; ++y)
      for (int x = kLeft; x < kRight; ++x) drawn[i].push_back(Pixel(x, y));
    EXPECT_EQ(Differences(drawn[i], want, kRight - kLeft, kLeft, kTop), "") << PathName(kPaths[i]);
  }
  EXPECT_EQ(Differences(drawn[1], drawn[0], kRight - kLeft, kLeft, kTop), "") << "the two paths";
}

constexpr DWORD kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

// A rectangle cut into four triangles that meet at its centre, clockwise
// from the top, each in its own colour.
FillCase FourTriangles(const char* name, Point topLeft, Point bottomRight) {
  Point c{(topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2};
  Point topRight{bottomRight.x, topLeft.y}, bottomLeft{topLeft.x, bottomRight.y};
  return FillCase{name,
                  {{{topLeft, topRight, c}, kRed},
                   {{topRight, bottomRight, c}, kGreen},
                   {{bottomRight, bottomLeft, c}, kBlue},
                   {{bottomLeft, topLeft, c}, kWhite}}};
}

INSTANTIATE_TEST_SUITE_P(
    Edges, FillTies,
    ::testing::Values(
        // Every edge on pixel centres: the top row and left column are in,
        // the bottom row and right column out.
        FillCase{"QuadOnPixelCentres",
                 {{{{10, 10}, {20, 10}, {10, 16}}, kRed}, {{{20, 10}, {20, 16}, {10, 16}}, kRed}}},
        // Edges between centres: no ties, the same pixels.
        FillCase{"QuadOnHalfPixels",
                 {{{{9.5, 9.5}, {19.5, 9.5}, {9.5, 15.5}}, kRed}, {{{19.5, 9.5}, {19.5, 15.5}, {9.5, 15.5}}, kRed}}},
        // A diagonal through centres belongs to the triangle it is the left
        // edge of: the second one, whichever is drawn first.
        FillCase{"SharedDiagonal", {{{{30, 10}, {40, 10}, {30, 20}}, kRed}, {{{40, 10}, {40, 20}, {30, 20}}, kGreen}}},
        FillCase{"SharedDiagonalOtherOrder",
                 {{{{40, 10}, {40, 20}, {30, 20}}, kGreen}, {{{30, 10}, {40, 10}, {30, 20}}, kRed}}},
        // Steep edges that meet centres every few rows, and a bottom apex.
        FillCase{"SteepEdges", {{{{10, 24}, {14, 44}, {6, 44}}, kBlue}}},
        FillCase{"FlatBottomApex", {{{{40, 24}, {56, 24}, {48, 40}}, kBlue}}},
        // The examples of Direct3D's own description of the rule: of the
        // square (0, 0)-(5, 5) cut along its diagonal the upper triangle gets
        // 15 pixels, the lower 10; a rectangle on half pixels and one on
        // pixel centres, each cut into four, cover the same pixels.
        FillCase{"SquareCutAlongItsDiagonal", {{{{0, 0}, {5, 0}, {5, 5}}, kRed}, {{{0, 5}, {0, 0}, {5, 5}}, kGreen}}},
        FourTriangles("RectangleOnHalfPixelsInFour", {50.5, 30.5}, {52.5, 34.5}),
        FourTriangles("RectangleOnPixelCentresInFour", {57, 31}, {59, 35})));

// A point-sampled texture whose texel (x, y) reads red x, green y (their low
// bytes) and blue their high bits.
DWORD Texel(UINT x, UINT y) { return 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | (x >> 8) << 4 | (y >> 8); }

// How the textured quad reaches the device: pre-transformed, or through the
// game's screen camera with a world matrix, as the game draws its interface.
enum class Route { kPretransformed, kScreenCamera };

struct TexelCase {
  const char* name;
  UINT texWidth, texHeight;
  // The quad on the screen, in Direct3D window coordinates.
  double left, top, width, height;
};

struct TexelParam {
  TexelCase quad;
  Route route;
};

void PrintTo(const TexelParam& p, std::ostream* os) {
  *os << p.quad.name << (p.route == Route::kPretransformed ? " pre-transformed" : " through the screen camera");
}

// The texel index a sample at t (0..1 across size texels) takes.
UINT TexelIndex(double t, UINT size) { return UINT(std::floor(t * size + kOnTexelEdge)); }

class TexelTies : public DrawTest, public ::testing::WithParamInterface<TexelParam> {
 protected:
  struct Frame {
    int left = 0, top = 0, right = 0, bottom = 0;  // the pixels looked at
    std::vector<DWORD> pixels;
  };

  // The pixels whose centres lie inside the quad, with a margin of one, as
  // far as the frame goes.
  void Region(const TexelCase& c, int& left, int& top, int& right, int& bottom) const {
    left = std::max(int(std::floor(c.left)) - 1, 0);
    top = std::max(int(std::floor(c.top)) - 1, 0);
    right = std::min(int(std::ceil(c.left + c.width)) + 1, int(kWidth));
    bottom = std::min(int(std::ceil(c.top + c.height)) + 1, int(kHeight));
  }

  std::vector<DWORD> Expected(const TexelCase& c) const {
    int left, top, right, bottom;
    Region(c, left, top, right, bottom);
    std::vector<DWORD> pixels;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        // The quad's edges lie between pixel centres: no fill tie here.
        bool inside = x > c.left && x < c.left + c.width && y > c.top && y < c.top + c.height;
        pixels.push_back(inside ? Texel(TexelIndex((x - c.left) / c.width, c.texWidth),
                                        TexelIndex((y - c.top) / c.height, c.texHeight))
                                : kClear);
      }
    return pixels;
  }

  std::vector<DWORD> Draw(PresentPath path) {
    const TexelParam& p = GetParam();
    const TexelCase& c = p.quad;
    Open(path);
    if (HasFatalFailure()) return {};
    m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    IDirect3DTexture9* texture = MakeTexture(c.texWidth, c.texHeight, Texel);
    if (!texture) return {};
    struct TexturedScreenVertex {
      float x, y, z, rhw, u, v;
    };
    if (p.route == Route::kScreenCamera) {
      // The game's world matrix for a quad of half-size (sx, sy) at (tx, ty)
      // in clip units; the camera then moves it half a pixel left and down.
      float sx = float(c.width / kWidth), sy = float(c.height / kHeight);
      float tx = float((c.left + 0.5) / (kWidth / 2) - 1 + c.width / kWidth);
      float ty = float(1 - (c.top - 0.5) / (kHeight / 2) - c.height / kHeight);
      D3DXMATRIX scale, move, world;
      D3DXMatrixScaling(&scale, sx, sy, 1.0f);
      D3DXMatrixTranslation(&move, tx, ty, 0.0f);
      D3DXMatrixMultiply(&world, &scale, &move);
      m_device->SetTransform(D3DTS_WORLD, &world);
      MakeQuad(-1, -1, 1, 1);
    }
    DrawFrame(kClear, [&] {
      m_device->SetTexture(0, texture);
      if (p.route == Route::kScreenCamera) {
        EXPECT_EQ(DrawQuad(), D3D_OK);
      } else {
        float x0 = float(c.left), y0 = float(c.top), x1 = float(c.left + c.width), y1 = float(c.top + c.height);
        std::vector<TexturedScreenVertex> v = {
            {x0, y0, 0.5f, 1, 0, 0}, {x1, y0, 0.5f, 1, 1, 0}, {x0, y1, 0.5f, 1, 0, 1}, {x1, y1, 0.5f, 1, 1, 1}};
        EXPECT_EQ(DrawVertices(D3DFVF_XYZRHW | D3DFVF_TEX1, D3DPT_TRIANGLESTRIP, 2, v), D3D_OK);
      }
    });
    texture->Release();
    int left, top, right, bottom;
    Region(c, left, top, right, bottom);
    std::vector<DWORD> region;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) region.push_back(Pixel(x, y));
    return region;
  }
};

TEST_P(TexelTies, PickTheTexelDirect3DPicksOnBothPresentPaths) {
  const TexelCase& c = GetParam().quad;
  int left, top, right, bottom;
  Region(c, left, top, right, bottom);
  const std::vector<DWORD> want = Expected(c);
  std::vector<DWORD> drawn[2];
  for (int i = 0; i < 2; ++i) {
    drawn[i] = Draw(kPaths[i]);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Differences(drawn[i], want, right - left, left, top), "") << PathName(kPaths[i]);
  }
  EXPECT_EQ(Differences(drawn[1], drawn[0], right - left, left, top), "") << "the two paths";
}

// Every quad's edges lie between pixel centres, as the game's quads do; its
// texel edges fall on pixel centres.
const TexelCase kTexelCases[] = {
    // Half size: every sample lies on the edge between two texels.
    {"HalfSize", 64, 64, 99.5, 99.5, 32, 32},
    // 34 pixels for 64 texels (0.53): the middle sample of each axis.
    {"Scale053", 64, 64, 99.5, 99.5, 34, 34},
    // Each axis scaled on its own.
    {"HalfWide053High", 64, 64, 199.5, 99.5, 32, 34},
    // A large texture at a quarter of its size, far from the origin, where
    // rounding in the interpolation is largest.
    {"QuarterSizeFarOut", 512, 512, 503.5, 343.5, 128, 128},
    // The first bomb-stock icon: 64 x 64 texels on 0.08 x 0.12 of the half
    // screen at (0.67, -0.88), texel edges on rows 431, 440, 449, 458, 467.
    {"StockIcon", 64, 64, 508.3, 422.9, 51.2, 57.6},
};

std::vector<TexelParam> TexelParams() {
  std::vector<TexelParam> params;
  for (const TexelCase& c : kTexelCases)
    for (Route route : {Route::kPretransformed, Route::kScreenCamera}) params.push_back({c, route});
  return params;
}

INSTANTIATE_TEST_SUITE_P(Scales, TexelTies, ::testing::ValuesIn(TexelParams()));

}  // namespace
