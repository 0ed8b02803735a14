// Vectors and the quaternion: degrees for vector rotations, radians for the
// quaternion, exact equality, component-wise ordering, rectangle semantics.
#include <gtest/gtest.h>

#include <cmath>

#include "Quaternion4f.h"
#include "Vector2f.h"
#include "Vector3f.h"
#include "Vector4f.h"

using qor::Quaternion4f;
using qor::Vector2f;
using qor::Vector3f;
using qor::Vector4f;

namespace {

// Pins down the conventions of the vector and quaternion types with small values that can be
// worked out by hand. Results that round, such as those of rotations, are compared within a
// tolerance, while arithmetic that floats hold exactly is compared with ==. The quaternion tests
// build on one another: the identity fixes +Z as forward, the axis-angle form is checked against
// that, and it then serves as the reference for the three-angle form, products and Rotate.
constexpr float kTolerance = 1e-5f;
constexpr float kHalfPi = 1.5707963f;

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The comparison is by component, so q and -q fail here although they describe the same rotation.
// Expected values must have the sign the code produces.
void ExpectNear(const Quaternion4f& actual, const Quaternion4f& expected, float tolerance = kTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

}  // namespace

TEST(Vectors, LengthAndNormalize) {
  Vector2f v(3, 4);
  // The sample vectors have whole-number lengths, so exact comparison works: 9 + 16 = 25 gives 5,
  // and below 4 + 9 + 36 = 49 gives 7.
  EXPECT_EQ(v.GetLengthSQ(), 25.0f);
  EXPECT_EQ(v.GetLength(), 5.0f);
  v.Normalize();
  EXPECT_NEAR(v.x, 0.6f, kTolerance);
  EXPECT_NEAR(v.y, 0.8f, kTolerance);

  Vector2f zero;
  // A zero vector has no direction. Normalize must leave it at zero instead of dividing by its
  // length and producing NaN.
  EXPECT_EQ(zero.Normalize(), Vector2f(0, 0));
  Vector3f zero3;
  EXPECT_EQ(zero3.Normalize(), Vector3f(0, 0, 0));

  Vector3f v3(2, 3, 6);
  EXPECT_EQ(v3.GetLength(), 7.0f);
  EXPECT_EQ(v3.GetMin(), 2.0f);
  EXPECT_EQ(v3.GetMax(), 6.0f);
  EXPECT_NEAR(v3.Normalize().GetLength(), 1.0f, kTolerance);
}

// The cases fit a lens of points closer to both ends than the ends are to each other, here 10. (5,
// 3) is about 5.8 from each and is inside, (5, 9) is about 10.3 from each and is outside. An end
// itself is exactly 10 from the other end, so the strict comparison excludes it.
TEST(Vectors, IsBetweenPointsIsAStrictLens) {
  const Vector2f a(0, 0), b(10, 0);
  struct Case {
    Vector2f p;
    bool between;
  } cases[] = {
      {{5, 0}, true}, {{5, 3}, true}, {{0, 0}, false}, {{10, 0}, false}, {{11, 0}, false}, {{5, 9}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.p.IsBetweenPoints(a, b), c.between) << c.p.x << "," << c.p.y;

  EXPECT_TRUE(Vector3f(5, 0, 3).IsBetweenPoints(Vector3f(0, 0, 0), Vector3f(10, 0, 0)));
  EXPECT_FALSE(Vector3f(10, 0, 0).IsBetweenPoints(Vector3f(0, 0, 0), Vector3f(10, 0, 0)));
}

TEST(Vectors, RotationsTakeDegreesAboutACentre) {
  Vector2f p(1, 0);
  p.RotateXY(90, Vector2f(0, 0));
  EXPECT_NEAR(p.x, 0.0f, kTolerance);
  EXPECT_NEAR(p.y, 1.0f, kTolerance);

  Vector2f q(2, 1);
  // The point is turned relative to the centre: (2, 1) - (1, 1) = (1, 0), half a turn gives (-1,
  // 0), and adding the centre back gives (0, 1).
  q.RotateXY(180, Vector2f(1, 1));
  EXPECT_NEAR(q.x, 0.0f, kTolerance);
  EXPECT_NEAR(q.y, 1.0f, kTolerance);

  struct Case {
    int plane;
    Vector3f start, expected;
  } cases[] = {
      {0, {1, 0, 5}, {0, 1, 5}},  // XY: x towards y, z untouched
      {1, {1, 7, 0}, {0, 7, 1}},  // XZ: x towards z
      {2, {4, 1, 0}, {4, 0, 1}},  // YZ: y towards z
  };
  for (const Case& c : cases) {
    // The rotations change the vector in place, so each case works on a copy of its start value.
    Vector3f v = c.start;
    if (c.plane == 0) v.RotateXY(90, Vector3f());
    if (c.plane == 1) v.RotateXZ(90, Vector3f());
    if (c.plane == 2) v.RotateYZ(90, Vector3f());
    ExpectNear(v, c.expected);
  }
}

TEST(Vectors, ComparisonsAreExactAndComponentWise) {
  EXPECT_TRUE(Vector3f(1, 2, 3) == Vector3f(1, 2, 3));
  // Floats near 3 are about 2.4e-7 apart, so 3.0000005f is a different value, though far closer
  // than kTolerance. Equality must not gain a tolerance.
  EXPECT_TRUE(Vector3f(1, 2, 3) != Vector3f(1, 2, 3.0000005f));
  EXPECT_TRUE(Vector2f(1, 2) <= Vector2f(1, 3));
  // Neither ordering holds when the components disagree.
  EXPECT_FALSE(Vector2f(1, 4) <= Vector2f(2, 3));
  // Since 1 < 2 but 4 > 3, both <= and >= are false for this pair. Code must not treat the
  // negation of one as the other, nor sort with them.
  EXPECT_FALSE(Vector2f(1, 4) >= Vector2f(2, 3));
  EXPECT_TRUE(Vector4f(1, 1, 1, 1) >= Vector4f(0, 1, 0, 1));

  Vector3f v(1, 2, 3);
  // Traced by component: (1, 2, 3) becomes (2, 6, 12), then (1, 5, 11), then (0.5, 2.5, 5.5). Each
  // step is exact in binary.
  v *= Vector3f(2, 3, 4);
  v -= 1.0f;
  v /= 2.0f;
  EXPECT_EQ(v, Vector3f(0.5f, 2.5f, 5.5f));
  EXPECT_EQ(-v, Vector3f(-0.5f, -2.5f, -5.5f));

  const float raw[3] = {7, 8, 9};
  const float* ptr = raw;
  EXPECT_EQ(Vector3f(ptr), Vector3f(7, 8, 9));
  // Building from a shorter vector fills the remaining components with 0, including w.
  EXPECT_EQ(Vector4f(Vector3f(1, 2, 3)), Vector4f(1, 2, 3, 0));
  EXPECT_EQ(Vector4f(Vector2f(1, 2)), Vector4f(1, 2, 0, 0));
  EXPECT_EQ(Vector3f(Vector2f(1, 2)), Vector3f(1, 2, 0));
}

TEST(Vectors, Vector4fIsAnInclusiveRectangle) {
  Vector4f r(0, 0, 9, 9);
  // x and y hold the left top, z and w the right bottom, and both edges belong to the rectangle:
  // the width is 9 - 0 + 1 = 10, while the offset width is the plain difference 9.
  EXPECT_EQ(r.GetWidth(), 10.0f);
  EXPECT_EQ(r.GetHeight(), 10.0f);
  EXPECT_EQ(r.GetOffsetWidth(), 9.0f);
  EXPECT_EQ(r.GetOffsetHeight(), 9.0f);
  EXPECT_EQ(r.GetLeftTop(), Vector2f(0, 0));
  EXPECT_EQ(r.GetRightBottom(), Vector2f(9, 9));

  // The same type also acts as a plain four-component vector, where length and normalising ignore
  // the rectangle meaning.
  Vector4f d(0, 0, 3, 4);
  EXPECT_EQ(d.GetLength(), 5.0f);
  d.Normalize();
  EXPECT_NEAR(d.z, 0.6f, kTolerance);
  EXPECT_NEAR(d.w, 0.8f, kTolerance);

  struct Case {
    Vector2f p;
    bool inside;
  } points[] = {
      {{9, 5}, true}, {{5, 9}, true}, {{0, 0}, true}, {{9.5f, 5}, false}, {{-0.1f, 5}, false},
  };
  // The point test uses the stored edges, not left plus width: 9.5 is outside although the width
  // is 10.
  for (const Case& c : points) EXPECT_EQ(r.IsIntersect(c.p), c.inside) << c.p.x << "," << c.p.y;

  EXPECT_TRUE(r.IsIntersect(Vector4f(9, 0, 20, 9)));  // shares the right edge
  EXPECT_TRUE(r.IsIntersect(Vector4f(2, 9, 3, 12)));  // shares the bottom edge
  EXPECT_FALSE(r.IsIntersect(Vector4f(10, 0, 20, 9)));
  EXPECT_EQ(Vector4f(1, 7, 3, 5).GetMax(), 7.0f);
}

TEST(Quaternion, IdentityAndArrayOrder) {
  Quaternion4f identity;
  ExpectNear(identity.Forward(), Vector3f(0, 0, 1));
  ExpectNear(identity.Up(), Vector3f(0, 1, 0));
  ExpectNear(identity.Right(), Vector3f(1, 0, 0));
  EXPECT_EQ(identity.GetRotateAxis(), Vector3f(0, 0, 0));

  const float wxyz[4] = {1, 0, 0, 0};
  const float* ptr = wxyz;
  Quaternion4f fromArray(ptr);
  EXPECT_EQ(fromArray.w, 1.0f);
  EXPECT_EQ(fromArray.x, 0.0f);

  // Arrays are read with w first, unlike the constructor, which takes it last: {4, 1, 2, 3} equals
  // Quaternion4f(1, 2, 3, 4).
  const float other[4] = {4, 1, 2, 3};
  ptr = other;
  Quaternion4f assigned;
  assigned = ptr;
  ExpectNear(assigned, Quaternion4f(1, 2, 3, 4));
  ExpectNear(~assigned, Quaternion4f(-1, -2, -3, 4));
  // Norm includes the square root: 1 + 4 + 9 + 16 = 30, so the result is sqrt(30), not 30.
  EXPECT_NEAR(assigned.Norm(), std::sqrt(30.0f), kTolerance);
}

TEST(Quaternion, AxisAngleRotatesInRadians) {
  // A quarter turn about +Y takes +Z (forward) to +X.
  Quaternion4f q(Vector3f(0, 5, 0), kHalfPi);
  ExpectNear(q.Forward(), Vector3f(1, 0, 0));
  ExpectNear(q.Right(), Vector3f(0, 0, -1));
  // The axis was given with length 5 and comes back as a unit vector, so callers need not
  // normalise it first.
  ExpectNear(q.GetRotateAxis(), Vector3f(0, 1, 0));
  EXPECT_NEAR(q.GetRotateAngle(), kHalfPi, kTolerance);

  // The three-angle form with only a yaw equals the axis-angle form about +Y.
  for (float t : {0.3f, -1.2f, 2.5f}) ExpectNear(Quaternion4f(t, 0, 0), Quaternion4f(Vector3f(0, 1, 0), t));
  // Pitch alone is about +X, roll alone about +Z.
  ExpectNear(Quaternion4f(0, 0.7f, 0), Quaternion4f(Vector3f(1, 0, 0), 0.7f));
  ExpectNear(Quaternion4f(0, 0, 0.7f), Quaternion4f(Vector3f(0, 0, 1), 0.7f));
}

TEST(Quaternion, ProductMultipliesFromTheRight) {
  // this * q applied to a vector: q first. Yaw then pitch composed as Y * X.
  Quaternion4f yaw(Vector3f(0, 1, 0), kHalfPi), pitch(Vector3f(1, 0, 0), kHalfPi);
  Quaternion4f composed = yaw;
  composed *= pitch;
  // X(90) takes forward +Z to -Y; Y(90) leaves -Y alone.
  ExpectNear(composed.Forward(), Vector3f(0, -1, 0));
  // The three-angle constructor is the same product.
  ExpectNear(Quaternion4f(kHalfPi, kHalfPi, 0), composed);

  Quaternion4f rotated = yaw;
  // Rotate multiplies on the right as well, so the added turn reaches a vector before the yaw
  // already stored.
  rotated.Rotate(Vector3f(1, 0, 0), kHalfPi);
  ExpectNear(rotated, composed);

  Quaternion4f halved(2, 4, 6, 8);
  halved /= 2.0f;
  EXPECT_EQ(halved.x, 1.0f);
  EXPECT_EQ(halved.w, 4.0f);
}

TEST(Quaternion, LookAtTurnsForwardWithoutRoll) {
  Quaternion4f up;
  up.CreateFromLookAtPoint(Vector3f(0, 1, 0));
  // Straight up has no horizontal part to take a yaw from. The answer is a pure turn of -90
  // degrees about +X, with x = -sin(45°) and w = cos(45°).
  ExpectNear(up, Quaternion4f(-0.70710677f, 0, 0, 0.70710677f));
  ExpectNear(up.Forward(), Vector3f(0, 1, 0));

  Quaternion4f zero;
  // A zero direction must give the identity, not NaN.
  zero.CreateFromLookAtPoint(Vector3f(0, 0, 0));
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.w, 1.0f);

  for (const Vector3f& dir : {Vector3f(1, 0, 0), Vector3f(-3, 2, 1), Vector3f(0.5f, -1, -2)}) {
    Quaternion4f q;
    q.CreateFromLookAtPoint(dir);
    Vector3f expected(dir);
    // The directions are not unit length, but Forward is, so the expected value has to be
    // normalised before comparing.
    expected.Normalize();
    ExpectNear(q.Forward(), expected);
    // With no roll the right axis stays horizontal, whatever the pitch.
    EXPECT_NEAR(q.Right().y, 0.0f, kTolerance);  // no roll
  }
  EXPECT_EQ(qor::lengthEpsilon, 0.001f);
}
