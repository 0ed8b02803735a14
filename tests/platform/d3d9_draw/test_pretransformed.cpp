// Pre-transformed (window-space) vertices: flat shading's colour source and
// clipping in depth, as the caps describe it.
#include "draw_fixture.h"

#include <ostream>

namespace {

using drawtest::DrawTest;
using drawtest::ScreenVertex;

constexpr DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kYellow = 0xFFFFFF00,
                kCyan = 0xFF00FFFF;

struct Sample {
  int x, y;
  DWORD colour;
};

struct FlatCase {
  const char* name;
  D3DPRIMITIVETYPE type;
  std::vector<ScreenVertex> vertices;
  UINT primitives;
  std::vector<Sample> samples;  // one inside each triangle
};

void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.name; }

class FlatShading : public DrawTest, public ::testing::WithParamInterface<FlatCase> {};

// A flat-shaded triangle takes the colour of its first vertex: vertex 3i of
// a list, i of a strip, i + 1 of a fan.
TEST_P(FlatShading, TakesTheFirstVertexOfEachTriangle) {
  const FlatCase& c = GetParam();
  m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  m_device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  HRESULT drawn = E_FAIL;
  DrawFrame(0, [&] { drawn = DrawVertices(drawtest::kScreenVertexFvf, c.type, c.primitives, c.vertices); });
  ASSERT_EQ(drawn, D3D_OK);
  for (const Sample& s : c.samples) ExpectPixel(s.x, s.y, s.colour, 0);
}

// The square (100, 100)-(300, 300) split along its diagonal from the top
// right to the bottom left, or from the top left for the fan.
INSTANTIATE_TEST_SUITE_P(
    Primitives, FlatShading,
    ::testing::Values(
        FlatCase{"TriangleList",
                 D3DPT_TRIANGLELIST,
                 {{100, 100, 0, 1, kRed},
                  {300, 100, 0, 1, kGreen},
                  {100, 300, 0, 1, kBlue},
                  {300, 100, 0, 1, kYellow},
                  {300, 300, 0, 1, kCyan},
                  {100, 300, 0, 1, kWhite}},
                 2,
                 {{160, 160, kRed}, {240, 240, kYellow}}},
        FlatCase{"TriangleStrip",
                 D3DPT_TRIANGLESTRIP,
                 {{100, 100, 0, 1, kRed}, {300, 100, 0, 1, kGreen}, {100, 300, 0, 1, kBlue}, {300, 300, 0, 1, kYellow}},
                 2,
                 {{160, 160, kRed}, {240, 240, kGreen}}},
        FlatCase{"TriangleFan",
                 D3DPT_TRIANGLEFAN,
                 {{100, 100, 0, 1, kRed}, {300, 100, 0, 1, kGreen}, {300, 300, 0, 1, kBlue}, {100, 300, 0, 1, kYellow}},
                 2,
                 {{240, 160, kGreen}, {160, 240, kBlue}}}));

struct DepthCase {
  float z;
  bool drawn;
};

void PrintTo(const DepthCase& c, std::ostream* os) { *os << "z " << c.z; }

class PretransformedDepth : public DrawTest, public ::testing::WithParamInterface<DepthCase> {};

// The device says it clips pre-transformed vertices, and does: a quad outside
// 0..1 in z is not drawn even with the depth test off.
TEST_P(PretransformedDepth, IsClippedOutside0To1AsTheCapsSay) {
  D3DCAPS9 caps{};
  ASSERT_EQ(m_device->GetDeviceCaps(&caps), D3D_OK);
  EXPECT_TRUE(caps.PrimitiveMiscCaps & D3DPMISCCAPS_CLIPTLVERTS);

  const DepthCase& c = GetParam();
  m_device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  m_device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  std::vector<ScreenVertex> quad = {
      {100, 100, c.z, 1, kGreen}, {300, 100, c.z, 1, kGreen}, {100, 300, c.z, 1, kGreen}, {300, 300, c.z, 1, kGreen}};
  HRESULT drawn = E_FAIL;
  DrawFrame(0xFF000000, [&] { drawn = DrawVertices(drawtest::kScreenVertexFvf, D3DPT_TRIANGLESTRIP, 2, quad); });
  ASSERT_EQ(drawn, D3D_OK);
  ExpectPixel(200, 200, c.drawn ? kGreen : 0xFF000000u, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, PretransformedDepth,
                         ::testing::Values(DepthCase{0.0f, true}, DepthCase{0.5f, true}, DepthCase{1.0f, true},
                                           DepthCase{-0.25f, false}, DepthCase{1.25f, false}));

}  // namespace
