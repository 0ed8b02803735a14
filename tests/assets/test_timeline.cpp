// The difficulty timeline: "script.lsf" holds the commented table it was
// made from, and the curve keeps every knife catchable and every run finite.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "DataFiles.h"

namespace {

struct Row {
  uint32_t seconds;
  float mireva, knife;
};

std::vector<Row> SourceTable() {
  std::ifstream in(std::string(ASSET_SOURCES) + "/timeline.txt");
  std::vector<Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find('#') != std::string::npos) line.erase(line.find('#'));
    std::istringstream s(line);
    Row r;
    if (s >> r.seconds >> r.mireva >> r.knife) rows.push_back(r);
  }
  return rows;
}

std::vector<Row> ShippedTable() {
  std::vector<uint8_t> b = ReadAll(GamePath("DAT/script.lsf"));
  std::vector<Row> rows;
  if (b.size() < 4) return rows;
  uint32_t count = U32(b, 0);
  EXPECT_EQ(b.size(), 4 + 12 * size_t(count));
  for (uint32_t i = 0; i < count && 16 + 12 * size_t(i) <= b.size(); ++i) {
    Row r;
    uint32_t m = U32(b, 8 + 12 * i), k = U32(b, 12 + 12 * i);
    r.seconds = U32(b, 4 + 12 * i);
    std::memcpy(&r.mireva, &m, 4);
    std::memcpy(&r.knife, &k, 4);
    rows.push_back(r);
  }
  return rows;
}

// A knife advances speed x 1.5 x 0.02 per tick and can hit between progress
// 0.806 and 0.9; a tick is 16 ms of wall-clock time.
double KnifeStep(float speed) { return speed * 1.5 * 0.02; }
double MillisecondsToReachOruna(float speed) { return 0.806 / KnifeStep(speed) * 16; }

}  // namespace

TEST(Timeline, ScriptHoldsTheSourceTable) {
  const auto source = SourceTable(), shipped = ShippedTable();
  ASSERT_GE(source.size(), 2u);
  ASSERT_EQ(shipped.size(), source.size());
  for (size_t i = 0; i < source.size(); ++i) {
    EXPECT_EQ(shipped[i].seconds, source[i].seconds) << i;
    EXPECT_EQ(shipped[i].mireva, source[i].mireva) << i;
    EXPECT_EQ(shipped[i].knife, source[i].knife) << i;
  }
}

TEST(Timeline, StartsGentleAndEndsBeyondReach) {
  const auto rows = ShippedTable();
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows.front().seconds, 0u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(rows[i].knife, 0.0f);   // 0 would stop the volleys
    EXPECT_GT(rows[i].mireva, 0.0f);  // 0 would stop Mireva before her first throw
    // every knife passes through the hit window on some tick
    EXPECT_LT(KnifeStep(rows[i].knife), 0.9 - 0.806);
    if (i > 0) {
      EXPECT_GT(rows[i].seconds, rows[i - 1].seconds);
      EXPECT_GE(rows[i].knife, rows[i - 1].knife);
      EXPECT_GE(rows[i].mireva, rows[i - 1].mireva);
    }
  }
  EXPECT_GT(MillisecondsToReachOruna(rows.front().knife), 600);  // time to learn the game
  EXPECT_LT(MillisecondsToReachOruna(rows.back().knife), 200);   // faster than anyone reacts
  EXPECT_LE(rows.back().seconds, 30u * 60);
}
