// D3DX maths against the formulas of the Direct3D documentation.
#include <gtest/gtest.h>
#include <d3dx9math.h>

#include <cmath>

namespace {

// Checks D3DX matrix and vector functions against values worked out from their formulas.
// ExpectMatrixNear compares a whole matrix row by row, while Transform sends a single point
// through one to show its effect. Points are row vectors, so translations sit in the last row and
// the left factor of a product acts first.
void ExpectMatrixNear(const D3DXMATRIX& m, const float (&want)[16], float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i / 4][i % 4], want[i], tolerance) << "element " << i;
}

// The point is taken with w = 1 and the result is divided by its w, which the perspective test
// relies on.
D3DXVECTOR3 Transform(const D3DXMATRIX& m, D3DXVECTOR3 v) {
  D3DXVECTOR3 out;
  D3DXVec3TransformCoord(&out, &v, &m);
  return out;
}

TEST(D3DXMatrix, MultiplyAppliesTheLeftMatrixFirst) {
  D3DXMATRIX scale, move, both;
  D3DXMatrixScaling(&scale, 2, 3, 1);
  D3DXMatrixTranslation(&move, 10, 20, 0.5f);
  D3DXMatrixMultiply(&both, &scale, &move);
  // Scaling first takes (1, 1, 0) to (2, 3, 0), and the move then gives (12, 23, 0.5). The other
  // order would give (22, 63, 0.5).
  D3DXVECTOR3 p = Transform(both, {1, 1, 0});
  EXPECT_FLOAT_EQ(p.x, 12);
  EXPECT_FLOAT_EQ(p.y, 23);
  EXPECT_FLOAT_EQ(p.z, 0.5f);
  // Aliasing the output with an input still gives the product.
  D3DXMatrixMultiply(&scale, &scale, &move);
  EXPECT_EQ(scale, both);
}

TEST(D3DXMatrix, RotationsHaveTheDocumentedRows) {
  D3DXMATRIX m;
  float c = std::cos(0.7f), s = std::sin(0.7f);
  D3DXMatrixRotationX(&m, 0.7f);
  ExpectMatrixNear(m, {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
  D3DXMatrixRotationZ(&m, 0.7f);
  ExpectMatrixNear(m, {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // Left-handed: +90 degrees about z takes +x to +y.
  D3DXMatrixRotationZ(&m, D3DX_PI / 2);
  D3DXVECTOR3 p = Transform(m, {1, 0, 0});
  EXPECT_NEAR(p.x, 0, 1e-6);
  EXPECT_NEAR(p.y, 1, 1e-6);
}

TEST(D3DXMatrix, LookAtOfThePlayCamera) {
  // The eye sits slightly above the axis, so the view is tilted a little; the distance to the
  // target still rounds to 20.
  D3DXVECTOR3 eye(0, 0.0001f, -20), at(0, 0, 0), up(0, 1, 0);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  // The eye goes to the origin and the target straight ahead on +z.
  D3DXVECTOR3 e = Transform(view, eye), a = Transform(view, at);
  EXPECT_NEAR(e.x, 0, 1e-5);
  EXPECT_NEAR(e.y, 0, 1e-5);
  EXPECT_NEAR(e.z, 0, 1e-5);
  EXPECT_NEAR(a.x, 0, 1e-5);
  EXPECT_NEAR(a.y, 0, 1e-5);
  EXPECT_NEAR(a.z, 20, 1e-4);
  // The x axis must keep its direction, which a mirrored view would reverse.
  EXPECT_NEAR(Transform(view, {1, 0, 0}).x, 1, 1e-5);
}

TEST(D3DXMatrix, PerspectiveFovMapsNearAndFarToZeroAndOne) {
  D3DXMATRIX p;
  D3DXMatrixPerspectiveFovLH(&p, 0.7853982f, 1.3333334f, 1, 800);
  float ys = 1 / std::tan(0.7853982f / 2), xs = ys / 1.3333334f;
  // Depth is (z - 1) * 800 / 799 divided by w, and the 1 in the third row copies z into w. At z =
  // 800 that is 800 / 800 = 1.
  ExpectMatrixNear(p, {xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, 800.f / 799, 1, 0, 0, -800.f / 799, 0});
  EXPECT_NEAR(Transform(p, {0, 0, 1}).z, 0, 1e-6);
  EXPECT_NEAR(Transform(p, {0, 0, 800}).z, 1, 1e-6);
}

TEST(D3DXMatrix, ScreenProjectionCoversTheScreenWithAHalfPixelShift) {
  D3DXMATRIX shift, ortho, proj;
  D3DXMatrixTranslation(&shift, -1.0f / 640, -1.0f / 480, 0);
  D3DXMatrixOrthoOffCenterLH(&ortho, -1, 1, -1, 1, 0, 1);
  // These bounds already match clip space, so the projection is the identity and only the shift
  // remains in the product.
  ExpectMatrixNear(ortho, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  D3DXMatrixMultiply(&proj, &shift, &ortho);
  D3DXVECTOR3 corner = Transform(proj, {-1, 1, 0.5f});
  EXPECT_FLOAT_EQ(corner.x, -1 - 1.0f / 640);
  EXPECT_FLOAT_EQ(corner.y, 1 - 1.0f / 480);
  EXPECT_FLOAT_EQ(corner.z, 0.5f);
  D3DXMatrixOrthoOffCenterLH(&ortho, 0, 640, 480, 0, 0, 1);
  // Pixel coordinates with y pointing down: x 0..640 maps to -1..1 and y 0..480 to 1..-1.
  ExpectMatrixNear(ortho, {2.f / 640, 0, 0, 0, 0, -2.f / 480, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1});
}

TEST(D3DXVector, NormalizeTheLightDirection) {
  D3DXVECTOR3 d(-1, -1, 1), n;
  D3DXVec3Normalize(&n, &d);
  EXPECT_NEAR(n.x, -0.57735f, 1e-5);
  EXPECT_NEAR(n.y, -0.57735f, 1e-5);
  EXPECT_NEAR(n.z, 0.57735f, 1e-5);
  // A zero vector has no direction; the result must be zero, not the NaN of a division by its
  // length.
  D3DXVECTOR3 zero(0, 0, 0);
  D3DXVec3Normalize(&n, &zero);
  EXPECT_EQ(n, zero);
}

}  // namespace
