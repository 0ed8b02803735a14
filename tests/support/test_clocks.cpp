// Frame-base and time-base clocks and counters: speed scaling, auto stop and
// the over-run test. The time base moves only when the timer is updated.
#include <gtest/gtest.h>

#include <windows.h>

#include "CClock.h"
#include "CCounter.h"
#include "CTimer.h"

using qor::CClock;
using qor::CCounter;

TEST(Clock, FrameBaseScalesTheWholeReading) {
  CClock clock;
  EXPECT_TRUE(clock.IsFrameBase());
  EXPECT_EQ(clock.GetClock(), 0.0f);
  clock.Update(5.0f);  // not running: ignored
  clock.Start();
  clock.SetSpeed(2.0f);
  for (int i = 0; i < 3; ++i) clock.Update(0.1f);
  EXPECT_FLOAT_EQ(clock.GetClock(), 0.6f);
  clock.SetSpeed(1.0f);
  EXPECT_FLOAT_EQ(clock.GetClock(), 0.3f);
  EXPECT_EQ(clock.GetSpeed(), 1.0f);

  // Start runs it from 0 again; a copy carries the whole state.
  CClock copy(clock);
  clock.Start();
  EXPECT_EQ(clock.GetClock(), 0.0f);
  EXPECT_FLOAT_EQ(copy.GetClock(), 0.3f);
  copy = clock;
  EXPECT_EQ(copy.GetClock(), 0.0f);
}

TEST(Clock, AutoStopFreezesAndOverRunNeedsItOff) {
  for (bool autoStop : {true, false}) {
    CClock clock;
    clock.SetAutoStop(autoStop);
    clock.SetStopClock(1.0f);
    clock.Start();
    clock.Update(0.7f);
    EXPECT_FALSE(clock.IsOverRun());
    clock.Update(0.7f);
    EXPECT_FLOAT_EQ(clock.GetClock(), 1.4f);  // not limited to the stop time
    EXPECT_EQ(clock.IsOverRun(), !autoStop) << autoStop;
    clock.Update(0.7f);
    EXPECT_FLOAT_EQ(clock.GetClock(), autoStop ? 1.4f : 2.1f) << autoStop;
  }
}

TEST(Clock, TimeBaseFollowsTheTimerOnlyWhenItIsUpdated) {
  qor::CTimer* timer = qor::GetTimer();
  CClock clock;
  clock.SetFrameBase(false);
  clock.SetSpeed(3.0f);
  timer->Update();
  double before = timer->GetTime();
  clock.Start();
  clock.Update(100.0f);  // frame time plays no part in time base
  EXPECT_EQ(clock.GetClock(), 0.0f);

  Sleep(20);
  EXPECT_EQ(clock.GetClock(), 0.0f);  // the timer has not moved yet
  timer->Update();
  double after = timer->GetTime();
  ASSERT_GT(after, before);
  EXPECT_EQ(clock.GetClock(), static_cast<float>(3.0 * after - 3.0 * before));
}

TEST(Counter, CountsDownToZeroAndStops) {
  CCounter counter(1.0f);
  counter.Start();
  counter.Update(0.25f);
  EXPECT_FLOAT_EQ(counter.GetCount(), 0.75f);
  counter.SetSpeed(2.0f);
  EXPECT_FLOAT_EQ(counter.GetCount(), 0.5f);
  counter.Update(0.5f);
  EXPECT_EQ(counter.GetCount(), 0.0f);  // negative remaining time reads 0
  EXPECT_TRUE(counter.IsOverRun());

  CCounter stopping(1.0f);
  stopping.SetAutoStop(true);
  stopping.Start();
  stopping.Update(0.6f);
  EXPECT_FALSE(stopping.IsOverRun());
  stopping.Update(0.6f);
  EXPECT_FALSE(stopping.IsOverRun());  // reaching 0 stops it within the first reading
  stopping.Update(5.0f);
  EXPECT_EQ(stopping.GetCount(), 0.0f);

  CCounter copy(stopping);
  EXPECT_EQ(copy.GetSpeed(), 1.0f);
  EXPECT_TRUE(copy.IsFrameBase());
}
