// The Mersenne Twister, the noise tables it fills, boids, areas and texture
// requests.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

#include "CArea2f.h"
#include "CBoid.h"
#include "CRandom.h"
#include "Perlin.h"
#include "TextureFormat.h"

using namespace qor;

namespace {

// The 1998 reference seeding: word i = 69069 * word i-1.
std::mt19937 ReferenceSeeded(uint32_t seed) {
  // The standard engine seeds itself by another rule, so the state is built as text and read in
  // through its stream operator.
  std::ostringstream state;
  uint32_t word = seed;
  for (int i = 0; i < CRandom::kStateSize; ++i) {
    state << word << ' ';
    // The product wraps at 32 bits, which the recurrence needs.
    word *= 69069u;
  }
  // With the index at the end, the first draw makes the engine compute a new block, and the raw
  // seed words are not handed out.
  state << CRandom::kStateSize;  // libstdc++'s index: the block is used up
  std::mt19937 engine;
  std::istringstream in(state.str());
  in >> engine;
  return engine;
}

// Opens protected members to the tests so that the sharing of noise tables can be checked by
// address.
struct BoidProbe : CBoid2f {
  const int* table() const { return m_noise.GetTable(); }
  const int* tableY() const { return m_noiseY.GetTable(); }
  float clock() { return m_clock.GetClock(); }
};

// Overrides just what is needed to create an object, so the tests see how the base class behaves.
struct Square : CArea2f {
  float GetArea() const override { return 4.0f; }
  Vector4f GetBounds() const override { return Vector4f(); }
};

}  // namespace

TEST(Random, ReferenceOutputsForTheDefaultSeed) {
  const uint32_t expected[] = {3510405877u, 4290933890u, 2191955339u};
  CRandom seeded;
  seeded.SetSeed(4357);
  CRandom unseeded;  // seeds itself with 4357 on first use
  // Both generators are stepped side by side, so the untouched one must match from its first value
  // on.
  for (uint32_t value : expected) {
    EXPECT_EQ(seeded.Next(), value);
    EXPECT_EQ(unseeded.Next(), value);
  }
}

TEST(Random, MatchesTheStandardRecurrenceOverSeveralBlocks) {
  for (uint32_t seed : {1u, 4357u, 0xDEADBEEFu}) {
    CRandom random;
    random.SetSeed(seed);
    std::mt19937 reference = ReferenceSeeded(seed);
    // Three blocks and 5 more draws cross several refills of the state. The assertion is fatal,
    // since after one wrong value the rest would fail as well.
    for (int i = 0; i < 3 * CRandom::kStateSize + 5; ++i) ASSERT_EQ(random.Next(), reference()) << i;
  }
}

TEST(Random, RangesAndCopies) {
  CRandom random;
  random.SetSeed(99);
  std::set<uint32_t> seen;
  for (int i = 0; i < 20000; ++i) {
    EXPECT_EQ(random.GetInt(5, 5), 5u);
    // Both bounds are inclusive, so 257 values are possible. With 20000 draws each is expected
    // about 78 times, and the fixed seed makes the outcome repeatable.
    uint32_t v = random.GetInt(0, 256);
    ASSERT_LE(v, 256u);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 257u);  // both ends are reached

  CRandom copy;
  copy = random;
  // Assignment copies the state and does not share it: both objects produce the same next value
  // independently.
  EXPECT_EQ(copy.Next(), random.Next());

  // The full range wraps the size to 0; it must not divide by zero.
  CRandom full, raw;
  full.SetSeed(7);
  raw.SetSeed(7);
  // The size 0xFFFFFFFF - 0 + 1 becomes 0 in 32 bits, and the raw draw is returned. The second
  // generator has the same seed and shows what that draw is.
  EXPECT_EQ(full.GetInt(0, 0xFFFFFFFFu), raw.Next());
}

TEST(Perlin, TablesRepeatTheirHalvesAndCopiesShare) {
  Perlin a, b;
  const int* table = a.GetTable();
  bool differs = false;
  for (int i = 0; i < Perlin::kTableSize / 2; ++i) {
    // The second half repeats the first, so the offset 256 must stay equal to half of kTableSize.
    EXPECT_EQ(table[i], table[i + 256]);
    EXPECT_GE(table[i], 0);
    // The upper bound 256 is allowed, so a table value can lie one past the last index of a half.
    EXPECT_LE(table[i], 256);
    // Two random tables may agree in some places, so one difference anywhere is enough.
    differs |= table[i] != b.GetTable()[i];
  }
  EXPECT_TRUE(differs);
  b = a;
  // Equal addresses show that assignment shares the table instead of copying its contents.
  EXPECT_EQ(b.GetTable(), a.GetTable());
}

TEST(Boids, DefaultsClockAndSharedTables) {
  BoidProbe boid;
  EXPECT_EQ(boid.GetLength(), 1.0f);
  EXPECT_EQ(boid.GetSpeed(), 1.0f);
  boid.Update(0.5f);
  boid.Update(0.5f);
  // Update adds the elapsed time to the clock; 0.5 + 0.5 is exact in a float, so a plain
  // comparison works.
  EXPECT_EQ(boid.clock(), 1.0f);
  boid.SetLength(3.0f);
  boid.SetSpeed(0.25f);

  BoidProbe other;
  // New boids get their own tables, and the two tables within one boid differ too.
  EXPECT_NE(other.table(), boid.table());
  EXPECT_NE(boid.tableY(), boid.table());

  // A copy shares the noise tables but takes over length, speed and clock as values. Assignment
  // does the same and drops the tables that other had before.
  BoidProbe copy(boid);
  EXPECT_EQ(copy.table(), boid.table());
  EXPECT_EQ(copy.tableY(), boid.tableY());
  EXPECT_EQ(copy.GetLength(), 3.0f);
  EXPECT_EQ(copy.clock(), 1.0f);
  other = boid;
  EXPECT_EQ(other.table(), boid.table());
  EXPECT_EQ(other.GetSpeed(), 0.25f);

  CBoid3f three;
  CBoid3f threeCopy(three);
  threeCopy.Update(1.0f);
  EXPECT_EQ(threeCopy.GetLength(), 1.0f);
}

TEST(Areas, BaseShapeIsEmptyAndNotLoadable) {
  Square area;
  EXPECT_EQ(area.GetPosition(), Vector2f(0, 0));
  // The position is stored, while the point, radius and rectangle calls below leave it alone.
  area.SetPosition(Vector2f(3, 4));
  area.AddPoint(Vector2f(1, 1));
  area.SetRadius(5.0f);
  area.SetRect(Vector2f(0, 0), Vector2f(9, 9));
  area.SetRect(Vector4f(0, 0, 9, 9));
  EXPECT_EQ(area.GetPosition(), Vector2f(3, 4));
  // Not even the area's own position counts as inside; a real shape has to override the test.
  for (const Vector2f& p : {Vector2f(3, 4), Vector2f(0, 0), Vector2f(-1e6f, 1e6f)}) EXPECT_FALSE(area.IsInside(p));

  Square copy(area);
  EXPECT_EQ(copy.GetPosition(), Vector2f(3, 4));
  Square assigned;
  assigned = area;
  EXPECT_EQ(assigned.GetPosition(), Vector2f(3, 4));
}

TEST(TextureFormat, ConstructorsSetTheirFieldsAndDefaultTheRest) {
  // The type of the second argument selects the constructor: a flag, a format or a bool. Passing a
  // plain integer instead of the enumerator could pick another one.
  TextureFormat sized(L"tile.tga", TEX_FLAG_RENDER_TARGET, 64, 32);
  EXPECT_EQ(sized.name, L"tile.tga");
  EXPECT_EQ(sized.width, 64u);
  EXPECT_EQ(sized.height, 32u);
  EXPECT_TRUE(sized.mipmap);
  EXPECT_TRUE(sized.filter);
  EXPECT_EQ(sized.format, TEX_FMT_DEFAULT);
  EXPECT_EQ(sized.flag, TEX_FLAG_RENDER_TARGET);
  EXPECT_EQ(sized.mipLevels, 0u);
  EXPECT_EQ(sized.usage, 0u);

  // The two bools are mipmap first and filter second, and the size stays 0 when it is not given.
  TextureFormat formatted(L"a", TEX_FMT_R5G6B5, false, true);
  EXPECT_EQ(formatted.format, TEX_FMT_R5G6B5);
  EXPECT_FALSE(formatted.mipmap);
  EXPECT_TRUE(formatted.filter);
  EXPECT_EQ(formatted.width, 0u);

  EXPECT_EQ(TextureFormat(L"b", TEX_FMT_A8R8G8B8).format, TEX_FMT_A8R8G8B8);
  EXPECT_FALSE(TextureFormat(L"c", true, false).filter);
  EXPECT_EQ(TextureFormat(L"d", TEX_FLAG_DYNAMIC).flag, TEX_FLAG_DYNAMIC);
  EXPECT_TRUE(TextureFormat().name.empty());

  TextureFormat copy(sized);
  TextureFormat assigned;
  assigned = sized;
  EXPECT_EQ(copy.name, L"tile.tga");
  EXPECT_EQ(assigned.height, 32u);
  EXPECT_EQ(assigned.flag, TEX_FLAG_RENDER_TARGET);
}
