// The worker framework on real threads: steps per signal, holding between
// steps, quitting, and restarting a thread.
#include "CThread.h"
#include "CThreadProcessStep.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// A step that counts itself and can be held inside by a gate.
class CountingWorker : public qor::CThreadProcessStep {
 public:
  void Step() override {
    inStep = true;
    ++steps;
    if (holdInStep) gate.Wait(INFINITE);
    inStep = false;
  }
  std::atomic<int> steps{0};
  std::atomic<bool> inStep{false};
  std::atomic<bool> holdInStep{false};
  CEvent gate{false};
};

// Runs a worker on its own CThread and joins it at the end of the test.
struct Running {
  explicit Running(qor::CThreadProcessStep& worker) : worker(worker) { thread.Start(&worker); }
  ~Running() {
    worker.Resume();
    worker.Quit();
    thread.Wait(INFINITE);
  }
  qor::CThreadProcessStep& worker;
  CThread thread;
};

using testkit::WaitUntil;

TEST(CThread, StartOnARunningThreadThrowsAndAnEndedOneRestarts) {
  qor::CThreadProcessStep worker;
  CThread thread;
  thread.Start(&worker);
  try {
    thread.Start(&worker);
    FAIL() << "no throw";
  } catch (const char* message) {
    EXPECT_STREQ("CThread::Start(): Thread already running", message);
  }
  // The running thread was left alone: it still quits and joins.
  worker.Quit();
  thread.Wait(INFINITE);
  // An ended thread is replaced; the new one runs the process again.
  CountingWorker counting;
  thread.Start(&counting);
  EXPECT_TRUE(thread.SetPriority(THREAD_PRIORITY_NORMAL));
  counting.Signal();
  EXPECT_TRUE(WaitUntil([&] { return counting.steps == 1; }));
  counting.Quit();
  thread.Wait(INFINITE);
}

// The framework's own step, counted from outside.
class PlainWorker : public qor::CThreadProcessStep {
 public:
  void Step() override {
    qor::CThreadProcessStep::Step();
    ++steps;
  }
  std::atomic<int> steps{0};
};

TEST(CThreadProcessStep, PlainStepDoesNothingAndWaitsAgain) {
  PlainWorker worker;
  Running running(worker);
  worker.Signal();
  ASSERT_TRUE(WaitUntil([&] { return worker.steps == 1; }));
  worker.Suspend();  // idle again: returns at once
  worker.Resume();
  // Still waiting for signals: a later one runs another step.
  worker.Signal();
  EXPECT_TRUE(WaitUntil([&] { return worker.steps == 2; }));
}

TEST(CThreadProcessStep, SignalsDuringAStepCollapseIntoOneMoreStep) {
  CountingWorker worker;
  worker.holdInStep = true;
  Running running(worker);
  worker.Signal();
  ASSERT_TRUE(WaitUntil([&] { return worker.inStep.load(); }));
  for (int i = 0; i < 5; ++i) worker.Signal();
  worker.holdInStep = false;
  worker.gate.Signal(true);
  ASSERT_TRUE(WaitUntil([&] { return worker.steps == 2; }));
  Sleep(50);
  EXPECT_EQ(2, worker.steps);
}

TEST(CThreadProcessStep, SuspendWaitsForTheRunningStepAndHoldsTheNext) {
  CountingWorker worker;
  worker.holdInStep = true;
  Running running(worker);
  worker.Signal();
  ASSERT_TRUE(WaitUntil([&] { return worker.inStep.load(); }));

  std::atomic<bool> suspended{false};
  std::thread poster([&] {
    worker.Suspend();
    suspended = true;
  });
  Sleep(50);
  EXPECT_FALSE(suspended);  // the step still runs
  worker.holdInStep = false;
  worker.gate.Signal(true);
  poster.join();
  EXPECT_TRUE(suspended);
  EXPECT_FALSE(worker.inStep);

  // Signalled while held: nothing runs until Resume, then exactly one step.
  worker.Signal();
  Sleep(50);
  EXPECT_EQ(1, worker.steps);
  worker.Resume();
  EXPECT_TRUE(WaitUntil([&] { return worker.steps == 2; }));
}

// A worker that signals itself without pause: every Suspend must find it
// between steps and keep it there until Resume.
TEST(CThreadProcessStep, NoStepStartsAfterSuspendReturned) {
  class Busy : public qor::CThreadProcessStep {
   public:
    void Step() override {
      inStep = true;
      ++steps;
      inStep = false;
      Signal();
    }
    std::atomic<bool> inStep{false};
    std::atomic<int> steps{0};
  } worker;
  Running running(worker);
  worker.Signal();
  for (int round = 0; round < 5000; ++round) {
    worker.Suspend();
    int before = worker.steps;
    bool running = worker.inStep;
    for (int spin = 0; spin < 200; ++spin) std::atomic_signal_fence(std::memory_order_seq_cst);
    ASSERT_FALSE(running) << "round " << round;
    ASSERT_EQ(before, worker.steps.load()) << "round " << round;
    ASSERT_FALSE(worker.inStep) << "round " << round;
    worker.Resume();
    while (worker.steps == before) std::this_thread::yield();  // let it step again
  }
}

TEST(CThreadProcessStep, HoldsFromTwoThreadsNest) {
  CountingWorker worker;
  Running running(worker);
  worker.Suspend();
  std::thread([&] { worker.Suspend(); }).join();
  worker.Signal();
  worker.Resume();
  Sleep(50);
  EXPECT_EQ(0, worker.steps);
  worker.Resume();
  EXPECT_TRUE(WaitUntil([&] { return worker.steps == 1; }));
}

TEST(CThreadProcessStep, QuitOnASuspendedWorkerEndsItOnlyAfterResume) {
  CountingWorker worker;
  CThread thread;
  thread.Start(&worker);
  worker.Suspend();
  worker.Quit();
  std::atomic<bool> joined{false};
  std::thread joiner([&] {
    thread.Wait(INFINITE);
    joined = true;
  });
  Sleep(100);
  EXPECT_FALSE(joined);
  worker.Resume();
  joiner.join();
  EXPECT_TRUE(joined);
  EXPECT_EQ(0, worker.steps);
}

TEST(CThreadProcessStep, SuspendUnlessGivesUpAndReleasesItsHold) {
  CountingWorker worker;
  worker.holdInStep = true;
  Running running(worker);
  worker.Signal();
  ASSERT_TRUE(WaitUntil([&] { return worker.inStep.load(); }));
  std::atomic<bool> cancel{false};
  std::thread canceller([&] {
    Sleep(30);
    cancel = true;
  });
  EXPECT_FALSE(worker.SuspendUnless([&] { return cancel.load(); }));
  canceller.join();
  // Not held any more: after the step ends, a new signal runs a step.
  worker.holdInStep = false;
  worker.gate.Signal(true);
  ASSERT_TRUE(WaitUntil([&] { return !worker.inStep; }));
  worker.Signal();
  EXPECT_TRUE(WaitUntil([&] { return worker.steps == 2; }));
  // With the worker idle it holds at once.
  EXPECT_TRUE(worker.SuspendUnless([] { return true; }));
  worker.Resume();
}

}  // namespace
