// Quads, materials, lights and the helpers, against a real device where they
// talk to one.
#include <cstring>

#include "Light.h"
#include "Material.h"
#include "MathUtil.h"
#include "Mesh.h"
#include "render_fixture.h"

namespace {

using rendertest::RenderTest;

// Checks the quad builder, materials, lights and easing curves by the values they hold. A mesh
// goes through Initialize, Create and SetupQuad in that order and is ended with Terminate; its
// vertices are read back through Lock, for which this struct mirrors the 20 byte layout of vertex
// kind 0. The plain Material and Light tests need no device, while the test of Light::Apply asks
// the device what it was given.
struct Kind0Vertex {
  float x, y, z, u, v;
};

class MeshTest : public RenderTest {
 protected:
  // Copies 80 bytes, so it fits only a quad of vertex kind 0. The lock is checked with EXPECT
  // because ASSERT needs a function that returns void.
  std::vector<Kind0Vertex> Vertices(Mesh& mesh) {
    std::vector<Kind0Vertex> out(4);
    void* data = nullptr;
    EXPECT_EQ(mesh.GetVertexBuffer()->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(out.data(), data, sizeof(Kind0Vertex) * 4);
    mesh.GetVertexBuffer()->Unlock();
    return out;
  }
};

TEST_F(MeshTest, QuadSizesHalveAsIntegers) {
  // Size 13 is the telling case: halving drops the fraction and gives 6, not 6.5.
  struct Case {
    uint32_t size;
    float half;
  } cases[] = {{2, 1}, {13, 6}, {80, 40}};
  for (const Case& c : cases) {
    Mesh mesh;
    mesh.Initialize();
    ASSERT_TRUE(mesh.Create(1));
    ASSERT_TRUE(mesh.SetupQuad(&m_device, c.size, c.size, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(mesh.GetDrawMode(), 2);
    EXPECT_EQ(mesh.GetStride(), 20u);
    std::vector<Kind0Vertex> v = Vertices(mesh);
    // x, y, u, v in strip order: bottom left, bottom right, top left, top right. v is 1 at the
    // bottom, so the picture stands upright.
    const float want[4][4] = {
        {-c.half, -c.half, 0, 1}, {c.half, -c.half, 1, 1}, {-c.half, c.half, 0, 0}, {c.half, c.half, 1, 0}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(v[i].x, want[i][0]) << c.size << " vertex " << i;
      EXPECT_EQ(v[i].y, want[i][1]) << c.size << " vertex " << i;
      EXPECT_EQ(v[i].z, 0.0f);
      EXPECT_EQ(v[i].u, want[i][2]);
      EXPECT_EQ(v[i].v, want[i][3]);
    }
    const MeshPart* part = mesh.GetPart(0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->indexCount, 4u);
    EXPECT_EQ(part->primitiveCount, 2u);
    void* data = nullptr;
    ASSERT_EQ(part->indexBuffer->Lock(0, 0, &data, 0), D3D_OK);
    const WORD* indices = static_cast<const WORD*>(data);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[3], 3);
    part->indexBuffer->Unlock();
    mesh.Terminate();
    EXPECT_EQ(mesh.GetDrawMode(), 0);
  }
}

TEST_F(MeshTest, IndexFormatTwoBuildsNothingAndDrawsNothing) {
  Mesh mesh;
  mesh.Initialize();
  mesh.Create(1);
  // Success is reported although nothing is built, so a caller has to look at the draw mode or the
  // buffer to tell.
  EXPECT_TRUE(mesh.SetupQuad(&m_device, 2, 2, 0, 0, 0, 2, 0, 0));
  EXPECT_EQ(mesh.GetDrawMode(), 0);
  EXPECT_EQ(mesh.GetVertexBuffer(), nullptr);
  EXPECT_TRUE(mesh.Draw(&m_device, &m_effect, 0, 0));
  mesh.Terminate();
}

TEST_F(MeshTest, DynamicBuffersInTheManagedPoolAreRefused) {
  Mesh mesh;
  mesh.Initialize();
  mesh.Create(1);
  // Direct3D 9 does not allow dynamic usage together with the managed pool.
  EXPECT_FALSE(mesh.SetupQuad(&m_device, 2, 2, 0, 0, 0, 0, 1, 1));
  EXPECT_EQ(mesh.GetDrawMode(), 0);
  mesh.Terminate();
}

TEST_F(MeshTest, ThirtyTwoBitIndicesAndOtherVertexKindsHaveTheirStrides) {
  // The stride follows the vertex format: kind 3 has 0x142, which is position, diffuse colour and
  // one texture pair, 12 + 4 + 8 = 24 bytes.
  const uint32_t strides[7] = {20, 32, 32, 24, 20, 44, 56};
  const DWORD fvfs[7] = {0x102, 0x112, 0x112, 0x142, 0x44, 0x302, 0x312};
  for (uint16_t kind = 0; kind < 7; ++kind) {
    Mesh mesh;
    mesh.Initialize();
    mesh.Create(1);
    ASSERT_TRUE(mesh.SetupQuad(&m_device, 4, 4, 1, 1, kind, 1, 0, 0));
    EXPECT_EQ(mesh.GetStride(), strides[kind]);
    EXPECT_EQ(Mesh::FvfOf(kind), fvfs[kind]);
    D3DINDEXBUFFER_DESC desc;
    mesh.GetPart(0)->indexBuffer->GetDesc(&desc);
    EXPECT_EQ(desc.Format, D3DFMT_INDEX32);
    mesh.Terminate();
  }
}

TEST(Material, SetColorKindsAndDefaults) {
  Material m;
  m.Initialize();
  EXPECT_EQ(m.Get().Diffuse.a, 1.0f);
  EXPECT_EQ(m.Get().Power, 0.0f);
  // Kind 0 sets emissive and ambient and leaves the power alone, so 9.0 is dropped. 128 / 255
  // gives 0.50196.
  m.SetColor(0, 255, 128, 0, 255, 9.0f);
  EXPECT_NEAR(m.Get().Emissive.g, 0.50196f, 1e-5);
  EXPECT_EQ(m.Get().Ambient.r, 1.0f);
  EXPECT_EQ(m.Get().Emissive.b, 0.0f);
  EXPECT_EQ(m.Get().Diffuse.r, 1.0f);
  EXPECT_EQ(m.Get().Power, 0.0f);
  // Kind 2 sets the specular colour and also takes the power, which kinds 0 and 1 do not. Values
  // are not clamped: 300 becomes 1.176.
  m.SetColor(2, 0, 0, 0, 300, 5.0f);
  EXPECT_FLOAT_EQ(m.Get().Specular.a, 300 / 255.0f);
  EXPECT_EQ(m.Get().Power, 5.0f);
  m.SetColor(1, -10, 0, 0, 51, 7.0f);
  EXPECT_FLOAT_EQ(m.Get().Diffuse.r, -10 / 255.0f);
  EXPECT_FLOAT_EQ(m.Get().Diffuse.a, 0.2f);
  EXPECT_EQ(m.Get().Power, 5.0f);
  m.Clear();
  EXPECT_EQ(m.Get().Diffuse.a, 0.0f);
  m.Apply(nullptr, 0);  // no device: nothing happens
}

TEST(Light, DefaultsTypesAndTheNegatedDirection) {
  Light l;
  l.Initialize();
  EXPECT_EQ(l.Get().Type, D3DLIGHT_DIRECTIONAL);
  EXPECT_EQ(l.GetKind(), 1);
  EXPECT_EQ(l.Get().Diffuse.a, 0.0f);
  EXPECT_EQ(l.Get().Direction.x, 1.0f);
  l.SetType(0);
  EXPECT_EQ(l.Get().Type, D3DLIGHT_POINT);
  l.SetType(7);
  EXPECT_EQ(l.GetKind(), 7);
  EXPECT_EQ(l.Get().Type, D3DLIGHT_POINT);
  l.SetType(1);
  l.SetColor(1, 0, 0, 0, 255);
  EXPECT_EQ(l.Get().Diffuse.a, 1.0f);
  // The direction is brought to unit length, so three equal parts give 1 / sqrt(3) = 0.57735. x
  // and z come out with the opposite sign to the last three arguments, y with the same sign.
  l.SetDirection(100, 100, -100, -1, -1, 1);
  EXPECT_EQ(l.Get().Position.z, -100.0f);
  EXPECT_NEAR(l.Get().Direction.x, 0.57735f, 1e-5);
  EXPECT_NEAR(l.Get().Direction.y, -0.57735f, 1e-5);
  EXPECT_NEAR(l.Get().Direction.z, -0.57735f, 1e-5);
  l.Clear();
  EXPECT_EQ(l.GetKind(), 1);
  EXPECT_EQ(l.Get().Direction.x, 0.0f);
}

TEST_F(MeshTest, LightApplyEnablesLightingAndLoadsTheLight) {
  Light l;
  l.Initialize();
  l.SetColor(1, 0, 0, 0, 255);
  l.Apply(&m_device, &m_effect, 0, 1);
  DWORD lighting = 0;
  m_device.device->GetRenderState(D3DRS_LIGHTING, &lighting);
  EXPECT_EQ(lighting, DWORD(TRUE));
  D3DLIGHT9 loaded{};
  m_device.device->GetLight(0, &loaded);
  EXPECT_EQ(loaded.Diffuse.a, 1.0f);
  BOOL enabled = FALSE;
  m_device.device->GetLightEnable(0, &enabled);
  EXPECT_TRUE(enabled);
}

TEST(Easing, SinEasesOutAndCosEasesIn) {
  D3DXVECTOR3 a(0, 10, -4), b(2, 20, 4), out;
  // Sin gives a + (b - a) * sin(t * pi / 2), Cos gives b - (b - a) * cos(t * pi / 2). At t = 2 the
  // sine is back at 0, so y returns to 10.
  VecLerpSin(&out, &a, &b, 0.5f);
  EXPECT_NEAR(out.x, 2 * 0.70711f, 1e-5);
  EXPECT_NEAR(out.y, 10 + 10 * 0.70711f, 1e-4);
  VecLerpCos(&out, &a, &b, 0.5f);
  EXPECT_NEAR(out.x, 2 - 2 * 0.70711f, 1e-5);
  EXPECT_NEAR(out.z, 4 - 8 * 0.70711f, 1e-4);
  VecLerpSin(&out, &a, &b, 0.0f);
  EXPECT_EQ(out, a);
  VecLerpCos(&out, &a, &b, 0.0f);
  EXPECT_EQ(out, a);
  VecLerpSin(&out, &a, &b, 1.0f);
  EXPECT_NEAR(out.y, 20, 1e-5);
  // Not clamped: past 1 the curve goes on.
  VecLerpSin(&out, &a, &b, 2.0f);
  EXPECT_NEAR(out.y, 10, 1e-4);
  EXPECT_FLOAT_EQ(MathATan2(1, 0), 1.5707964f);
  EXPECT_FLOAT_EQ(MathASin(1), 1.5707964f);
}

}  // namespace
