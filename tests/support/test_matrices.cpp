// Matrices, projection and boxes: row-major storage, column vectors with the
// translation in the last column, products from the right, box tests.
#include <gtest/gtest.h>

#include <cmath>

#include "AABB3f.h"
#include "Matrix3f.h"
#include "Matrix4f.h"
#include "Projection4f.h"

using namespace qor;

namespace {

// An absolute tolerance, suited to values around one; the screen rectangle test uses a wider one
// because its numbers reach the hundreds.
constexpr float kTolerance = 1e-5f;

// A tolerance of 0 asks for exact equality. The check is not fatal, so one run lists all the
// elements that differ.
void ExpectMatrixNear(const float* actual, const float* expected, int count, float tolerance = kTolerance) {
  for (int i = 0; i < count; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// Applies a 4x4 matrix to a column vector (x, y, z, 1).
Vector3f Apply(const Matrix4f& m, const Vector3f& v) {
  // The bottom row is ignored and there is no division by w, so this fits affine matrices but not
  // a perspective projection.
  return Vector3f(m.m[0] * v.x + m.m[1] * v.y + m.m[2] * v.z + m.m[3],
                  m.m[4] * v.x + m.m[5] * v.y + m.m[6] * v.z + m.m[7],
                  m.m[8] * v.x + m.m[9] * v.y + m.m[10] * v.z + m.m[11]);
}

}  // namespace

TEST(Matrices, StorageIsRowMajorWithTranslationInTheLastColumn) {
  Matrix4f m;
  // A new Matrix4f is the identity, so the matrix now holds the translation alone.
  m.PostTranslate(Vector3f(1, 2, 3));
  EXPECT_EQ(m.m[3], 1.0f);
  EXPECT_EQ(m.m[7], 2.0f);
  EXPECT_EQ(m.m[11], 3.0f);
  EXPECT_EQ(m.GetTranslation(), Vector3f(1, 2, 3));
  EXPECT_EQ(Apply(m, Vector3f(10, 10, 10)), Vector3f(11, 12, 13));

  Matrix3f m3;
  m3.PostTranslate(Vector2f(4, 5));
  // In the 3x3 form the translation also sits in the last column, which here means elements 2 and
  // 5.
  EXPECT_EQ(m3.m[2], 4.0f);
  EXPECT_EQ(m3.m[5], 5.0f);

  // Nine values fill the upper-left block only.
  Matrix4f from3(Matrix3f(1, 2, 3, 4, 5, 6, 7, 8, 9));
  // The last column and the bottom row come from the identity, so a matrix built this way has no
  // translation.
  const float expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1};
  ExpectMatrixNear(from3.m, expected, 16, 0);
  // Element 1 was 2; after transposing it holds the former element 4, whose value is 4.
  EXPECT_EQ(from3.Transpose().m[1], 4.0f);
}

TEST(Matrices, CompoundProductMultipliesFromTheRight) {
  Matrix4f scale;
  scale.CreateFromScale(Vector3f(2, 2, 2));
  Matrix4f move;
  move.PostTranslate(Vector3f(1, 0, 0));

  Matrix4f scaleThenMove = move;  // move * scale: scale applied first
  scaleThenMove *= scale;
  // The point x = 1 is doubled to 2 and then moved to 3.
  EXPECT_EQ(Apply(scaleThenMove, Vector3f(1, 0, 0)), Vector3f(3, 0, 0));

  Matrix4f moveThenScale = scale;  // scale * move: move applied first
  moveThenScale *= move;
  // The point x = 1 is moved to 2 and then doubled to 4. The two orders give different results, so
  // swapping the operands of the product would be noticed.
  EXPECT_EQ(Apply(moveThenScale, Vector3f(1, 0, 0)), Vector3f(4, 0, 0));

  // The factors do not commute: b * a would give [[1,2],[3,7]], so the 7 in element 0 proves the
  // order.
  Matrix3f a(1, 2, 0, 0, 1, 0, 0, 0, 1), b(1, 0, 0, 3, 1, 0, 0, 0, 1);
  a *= b;  // [[1,2],[0,1]] * [[1,0],[3,1]] = [[7,2],[3,1]]
  EXPECT_EQ(a.m[0], 7.0f);
  EXPECT_EQ(a.m[1], 2.0f);
  EXPECT_EQ(a.m[3], 3.0f);
  EXPECT_EQ(a.m[4], 1.0f);

  // Identity plus identity minus identity is the identity again, and the scalar product then puts
  // 3 on the diagonal and leaves the zeros.
  Matrix4f sum;
  sum += Matrix4f();
  sum -= Matrix4f();
  sum *= 3.0f;
  EXPECT_EQ(sum.m[0], 3.0f);
  EXPECT_EQ(sum.m[1], 0.0f);
}

TEST(Matrices, PreAndPostOperations) {
  Matrix4f scaled;
  scaled.CreateFromScale(Vector3f(2, 2, 2));
  scaled.PreTranslate(Vector3f(1, 2, 3));  // M * T: the move is scaled
  // The existing scale of 2 acts on the new move: (1, 2, 3) becomes (2, 4, 6).
  EXPECT_EQ(scaled.GetTranslation(), Vector3f(2, 4, 6));

  Matrix4f post;
  post.CreateFromScale(Vector3f(2, 2, 2));
  post.PostTranslate(Vector3f(1, 2, 3));  // T * M: the move is not
  EXPECT_EQ(post.GetTranslation(), Vector3f(1, 2, 3));

  Matrix4f pre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  pre.PreScale(Vector3f(2, 3, 4));  // columns, bottom row included
  // Columns 0 to 2 are multiplied by 2, 3 and 4 and the last column stays. The bottom row 13, 14,
  // 15, 16 becomes 26, 42, 60, 16.
  const float preExpected[16] = {2, 6, 12, 4, 10, 18, 28, 8, 18, 30, 44, 12, 26, 42, 60, 16};
  ExpectMatrixNear(pre.m, preExpected, 16, 0);

  Matrix4f rows(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  rows.PostScale(Vector3f(2, 3, 4));  // rows 0 to 2, every column
  // Here the translation column is scaled with its row: 4, 8 and 12 become 8, 24 and 48. The
  // bottom row is untouched.
  const float postExpected[16] = {2, 4, 6, 8, 15, 18, 21, 24, 36, 40, 44, 48, 13, 14, 15, 16};
  ExpectMatrixNear(rows.m, postExpected, 16, 0);

  Matrix3f m3(1, 2, 3, 4, 5, 6, 7, 8, 9);
  m3.PreScale(Vector2f(2, 3));
  // A 2D scale changes columns 0 and 1, so the row 1, 2, 3 becomes 2, 6, 3 and the third column
  // keeps its values.
  const float m3Expected[9] = {2, 6, 3, 8, 15, 6, 14, 24, 9};
  ExpectMatrixNear(m3.m, m3Expected, 9, 0);
  Matrix3f t3(1, 0, 0, 0, 1, 0, 0, 0, 1);
  t3.PostScale(Vector2f(2, 3));
  // The translation is added on the right, after the scale is in place, so the move (1, 1) arrives
  // as (2, 3).
  t3.PreTranslate(Vector2f(1, 1));
  EXPECT_EQ(t3.m[2], 2.0f);
  EXPECT_EQ(t3.m[5], 3.0f);
}

TEST(Matrices, RotationsAndQuaternions) {
  Matrix3f r;
  r.CreateFromRotate(0.5f);
  EXPECT_NEAR(r.m[0], std::cos(0.5f), kTolerance);
  // The sine is positive in element 1, so this rotation takes +X towards -Y for a column vector.
  // That is the opposite turn to the quaternion block below, and the two cannot be exchanged with
  // the same angle.
  EXPECT_NEAR(r.m[1], std::sin(0.5f), kTolerance);
  EXPECT_NEAR(r.m[3], -std::sin(0.5f), kTolerance);

  // The block of a quarter turn about +Z takes +X to +Y for a column vector.
  Quaternion4f quarter(Vector3f(0, 0, 1), 1.5707963f);
  Matrix4f m(quarter);
  Vector3f turned = Apply(m, Vector3f(1, 0, 0));
  EXPECT_NEAR(turned.x, 0.0f, kTolerance);
  EXPECT_NEAR(turned.y, 1.0f, kTolerance);

  Quaternion4f back;
  Matrix4f().ToQuaternion(&back);
  // The identity must give exactly w = 1 and x = 0, with no rounding.
  EXPECT_EQ(back.w, 1.0f);
  EXPECT_EQ(back.x, 0.0f);

  Quaternion4f q(Vector3f(1, 2, 3), 0.8f);
  m.CreateFromQuaternion(q);
  m.ToQuaternion(&back);
  // A quaternion and its negation describe the same rotation, so comparing the components also
  // requires the conversion to return the same sign as q.
  EXPECT_NEAR(back.x, q.x, kTolerance);
  EXPECT_NEAR(back.y, q.y, kTolerance);
  EXPECT_NEAR(back.z, q.z, kTolerance);
  EXPECT_NEAR(back.w, q.w, kTolerance);
  Matrix3f(q).ToQuaternion(&back);
  EXPECT_NEAR(back.z, q.z, kTolerance);

  m.PostTranslate(Vector3f(5, 6, 7));
  // GetRotation keeps the upper-left block, drops the translation (5, 6, 7) and leaves 1 in the
  // corner, so the result is still a usable affine matrix.
  Matrix4f rotation = m.GetRotation();
  EXPECT_EQ(rotation.GetTranslation(), Vector3f(0, 0, 0));
  EXPECT_EQ(rotation.m[15], 1.0f);
  EXPECT_EQ(rotation.m[5], m.m[5]);
}

TEST(Matrices, Inverse) {
  Matrix3f zero(0, 0, 0, 0, 0, 0, 0, 0, 0);
  const float zeros[9] = {};
  // A 3x3 matrix with no inverse answers with exact zeros. Matrix4f behaves differently, as the
  // end of this test shows.
  ExpectMatrixNear(zero.Inverse().m, zeros, 9, 0);

  Matrix3f diag(2, 0, 0, 0, 4, 0, 0, 0, 8);
  const float diagInverse[9] = {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f};
  ExpectMatrixNear(diag.Inverse().m, diagInverse, 9);

  // The determinant is 2*(2-0) - 1*(0-4) + 3*(0-1) = 5, so an inverse exists, and the lack of
  // symmetry would expose a missing transpose.
  Matrix3f general(2, 1, 3, 0, 1, 4, 1, 0, 2);
  Matrix3f product = general;
  product *= general.Inverse();
  ExpectMatrixNear(product.m, Matrix3f().m, 9);

  // The result is translation * rotation * scale. The uneven scale matters: with it the inverse of
  // the block is not simply its transpose.
  Matrix4f transform(Quaternion4f(Vector3f(1, 1, 0), 0.6f));
  transform.PreScale(Vector3f(2, 3, 4));
  transform.PostTranslate(Vector3f(1, -2, 5));
  Matrix4f identity = transform;
  identity *= transform.Inverse();
  ExpectMatrixNear(identity.m, Matrix4f().m, 16);

  // Row 1 is twice row 0, so the determinant is 0 and the inverse holds values that are not
  // finite. Code that may meet a singular Matrix4f has to test for this itself.
  Matrix4f singular(1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1);
  EXPECT_FALSE(std::isfinite(singular.Inverse().m[0]));
}

TEST(Matrices, ScreenRectangles) {
  Matrix4f m;
  // The corners are inclusive pixels: the width is 109 - 10 + 1 = 100 and the height 69 - 20 + 1 =
  // 50. The centre is 10 + 50 = 60 and 20 + 25 = 45. The y scale is negative because y grows
  // downwards on the screen.
  m.CreateFromScreenRect(Vector4f(10, 20, 109, 69));
  EXPECT_EQ(m.m[0], 100.0f);
  EXPECT_EQ(m.m[5], -50.0f);
  EXPECT_EQ(m.m[3], 60.0f);
  EXPECT_EQ(m.m[7], 45.0f);
  // The unit square's top edge (y = +0.5) lands on the rectangle's top.
  EXPECT_EQ(Apply(m, Vector3f(-0.5f, 0.5f, 0)), Vector3f(10, 20, 0));

  Matrix4f placed;
  Quaternion4f quarter(Vector3f(0, 0, 1), 1.5707963f);
  // The rectangle supplies just its size here, 10 by 20. Its own centre (5, 10) does not enter the
  // translation, which comes from the position and the offset.
  placed.CreateFromScreenRect(Vector4f(0, 0, 9, 19), Vector3f(100, 200, 0), Vector3f(1, 0, 0), quarter);
  // Translation = position + offset turned by the quarter turn.
  EXPECT_NEAR(placed.m[3], 100.0f, 1e-4f);
  // The quarter turn takes the offset (1, 0, 0) to (0, 1, 0), so y is 200 + 1.
  EXPECT_NEAR(placed.m[7], 201.0f, 1e-4f);
  // Width 10 along the rotated x axis, height -20 along the rotated y axis.
  Vector3f corner = Apply(placed, Vector3f(0.5f, 0, 0));
  EXPECT_NEAR(corner.x, 100.0f, 1e-4f);
  // Half the width, 5, now points along +Y from the centre at 201, giving 206.
  EXPECT_NEAR(corner.y, 206.0f, 1e-4f);
}

TEST(Projection, CopiesAndHandsOutItsMatrix) {
  Matrix4f transform;
  transform.CreateFromScale(Vector3f(2, 3, 4));
  Projection4f projection(transform);
  Projection4f copy(projection);
  EXPECT_EQ(copy.GetTransform().m[5], 3.0f);
  // The braces matter: with Matrix4f() in their place the line would declare a function instead of
  // an object.
  Projection4f assigned(Matrix4f{});
  assigned = projection;
  EXPECT_EQ(assigned.GetTransform().m[10], 4.0f);
}

TEST(Boxes, EmptinessInsideAndRepair) {
  // The default box runs from -1 to 1 on all three axes; the checks below rely on that.
  EXPECT_FALSE(AABB3f().IsEmpty());
  EXPECT_TRUE(AABB3f(Vector3f(1, 2, 3)).IsEmpty());
  // A size of 0.00005 still counts as empty and 0.001 does not. A box that is long on one axis and
  // flat on the other two is not empty.
  EXPECT_TRUE(AABB3f(0, 0, 0, 0.00005f, 0, 0).IsEmpty());
  EXPECT_FALSE(AABB3f(0, 0, 0, 0.001f, 0, 0).IsEmpty());

  AABB3f box;
  // The plain test includes the surface, the total test leaves it out.
  EXPECT_TRUE(box.IsPointInside(Vector3f(1, 0, 0)));
  EXPECT_FALSE(box.IsPointTotalInside(Vector3f(1, 0, 0)));
  EXPECT_TRUE(box.IsPointTotalInside(Vector3f(0.9f, 0, 0)));

  // Just the sides that the point lies beyond move: the maximum of x goes to 2 and the minimum of
  // y to -3.
  box.AddInternalPoint(Vector3f(2, -3, 0));
  EXPECT_EQ(box, AABB3f(-1, -3, -1, 2, 1, 1));
  box.AddInternalBox(AABB3f(0, 0, 0, 0, 0, 5));
  EXPECT_EQ(box, AABB3f(-1, -3, -1, 2, 1, 5));

  // The x minimum 1 lies above the maximum 0; Repair swaps that pair and leaves the ordered axes
  // alone.
  AABB3f broken(1, 0, 0, 0, 1, 1);
  broken.Repair();
  EXPECT_EQ(broken, AABB3f(0, 0, 0, 1, 1, 1));

  EXPECT_EQ(box.GetCenter(), Vector3f(0.5f, -1, 2));
  // The extent is the full size and not half of it: 2 - (-1) = 3, 1 - (-3) = 4 and 5 - (-1) = 6.
  EXPECT_EQ(box.GetExtent(), Vector3f(3, 4, 6));
  // Minimum and maximum are blended separately: halfway from -1 to 0 is -0.5, and halfway from 1
  // to 3 is 2.
  EXPECT_EQ(AABB3f().GetInterpolated(AABB3f(0, 0, 0, 3, 3, 3), 0.5f), AABB3f(-0.5f, -0.5f, -0.5f, 2, 2, 2));

  box.Reset(1, 1, 1);
  EXPECT_TRUE(box.IsEmpty());
  EXPECT_TRUE(AABB3f().IntersectsWithBox(AABB3f(1, 1, 1, 3, 3, 3)));  // touching corner
  EXPECT_FALSE(AABB3f().IntersectsWithBox(AABB3f(1.1f, 0, 0, 3, 3, 3)));
}

TEST(Boxes, CornersFollowTheirBits) {
  Vector3f edges[8];
  // In the index, bit 0 picks the maximum of y, bit 1 the maximum of z and bit 2 the maximum of x.
  // The ranges do not overlap, so a mixed-up axis shows at once.
  AABB3f(0, 10, 20, 1, 11, 21).GetEdges(edges);
  EXPECT_EQ(edges[0], Vector3f(0, 10, 20));
  EXPECT_EQ(edges[1], Vector3f(0, 11, 20));
  EXPECT_EQ(edges[2], Vector3f(0, 10, 21));
  EXPECT_EQ(edges[4], Vector3f(1, 10, 20));
  EXPECT_EQ(edges[7], Vector3f(1, 11, 21));
}

TEST(Boxes, PlaneClassification) {
  // For the normal +Z the signed distance of a point is z + d, so the default box covers d - 1 to
  // d + 1. With d = -1 that is -2 to 0 and counts as behind; with d = 1 it is 0 to 2 and counts as
  // clipped. Touching the plane is therefore treated differently on the two sides.
  struct Case {
    float d;
    EIntersectionRelation3D expected;
  } cases[] = {
      {-2, ISREL3D_BACK}, {-1, ISREL3D_BACK}, {0, ISREL3D_CLIPPED}, {1, ISREL3D_CLIPPED}, {2, ISREL3D_FRONT},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AABB3f().ClassifyPlaneRelation(Plane3f(Vector3f(0, 0, 1), c.d)), c.expected) << c.d;
  // The distance is 2 - z here, from 1 to 3, so the whole box is in front.
  EXPECT_EQ(AABB3f().ClassifyPlaneRelation(Plane3f(Vector3f(0, 0, -1), 2)), ISREL3D_FRONT);
  // The distance is -y - 3, from -4 to -2, so the whole box is behind.
  EXPECT_EQ(AABB3f().ClassifyPlaneRelation(Plane3f(Vector3f(0, -1, 0), -3)), ISREL3D_BACK);
}

TEST(Boxes, SegmentIntersection) {
  // The cases treat the line as a segment with two ends. The last one passes x = -1 to 1 at
  // heights of about 2.83 to 2.67, well above the top at 1, although its x range spans the box.
  struct Case {
    Line3f line;
    bool hits;
  } cases[] = {
      {{{-5, 0, 0}, {5, 0, 0}}, true},     {{{-5, 2, 0}, {5, 2, 0}}, false},
      {{{-5, 1, 0}, {5, 1, 0}}, true},      // touches a face
      {{{2, 2, 2}, {5, 5, 5}}, false},      // on the diagonal, but beyond the box
      {{{-3, -3, 0}, {3, 3, 0}}, true},     // through the centre diagonally
      {{{0, 0, 0}, {0.1f, 0, 0}}, true},    // wholly inside
      {{{-3, 0, 3}, {3, 0, 2.5f}}, false},  // passes above
  };
  // The start point is printed on failure to tell the cases apart.
  for (const Case& c : cases)
    EXPECT_EQ(AABB3f().IntersectsWithLine(c.line), c.hits)
        << c.line.start.x << "," << c.line.start.y << "," << c.line.start.z;
}
