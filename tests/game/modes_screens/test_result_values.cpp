// The result screen's values: the grade from the run time, the time text
// and the packed time.
#include <gtest/gtest.h>

#include "RankMode.h"

namespace {

struct GradeCase {
  uint32_t hours, minutes, seconds;
  int grade;
};

TEST(ResultValues, GradeFollowsTheTableAtEveryBoundary) {
  const GradeCase cases[] = {
      {0, 0, 0, 7},
      {0, 0, 10, 7},
      {0, 0, 11, 6},
      {0, 0, 59, 6},
      {0, 1, 0, 5},
      {0, 2, 59, 5},
      {0, 3, 0, 4},
      {0, 5, 59, 4},
      {0, 6, 0, 3},
      {0, 10, 59, 3},
      {0, 11, 0, 2},
      {0, 19, 59, 2},
      {0, 20, 0, 1},
      {0, 59, 59, 1},
      // An hour or more is the best grade, whatever the minutes field holds.
      {1, 0, 5, 1},
      {2, 3, 0, 1},
  };
  for (const GradeCase& c : cases)
    EXPECT_EQ(RankMode::GradeOf(c.hours, c.minutes, c.seconds), c.grade)
        << c.hours << "h " << c.minutes << "m " << c.seconds << "s";
}

TEST(ResultValues, TimeTextHasLeadingZeros) {
  char text[13];
  RankMode::FormatTime(text, 0, 3, 7, 45);
  EXPECT_STREQ(text, "00:03:07'045");
  RankMode::FormatTime(text, 0, 0, 5, 7);
  EXPECT_STREQ(text, "00:00:05'007");
  RankMode::FormatTime(text, 12, 34, 56, 789);
  EXPECT_STREQ(text, "12:34:56'789");
}

TEST(ResultValues, PackedTimeOrdersLikeTheClock) {
  EXPECT_EQ(RankMode::PackTime(0, 3, 7, 45), 307045u);
  EXPECT_EQ(RankMode::PackTime(1, 0, 0, 0), 10000000u);
  EXPECT_LT(RankMode::PackTime(0, 59, 59, 999), RankMode::PackTime(1, 0, 0, 0));
}

}  // namespace
