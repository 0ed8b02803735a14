// Something other than a regular file at the best-time file's path (a FIFO,
// a device, a folder): the title and the result screen start with the
// default best time and say nothing, and a save leaves it in place and says
// so in one line. A screen that waits on it fails after a generous time-out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "screens_fixture.h"
#include "sound_environment.h"
#include "wait_until.h"

namespace {

using screenstest::EnterResult;
using screenstest::WorkingFolder;

// Far more than a screen's start needs, even on a loaded machine.
constexpr double kGenerousSeconds = 20.0;

// Runs `step` on a thread of its own; whether it came back within the
// time-out. A step held by a FIFO is let go afterwards (the test opens the
// FIFO's other end until it returns), so that the thread can be joined.
bool ComesBack(const std::function<void()>& step) {
  std::atomic<bool> done{false};
  std::thread runner([&] {
    step();
    done = true;
  });
  const bool cameBack = testkit::WaitUntil([&] { return done.load(); }, kGenerousSeconds);
  testkit::WaitUntil(
      [&] {
        const int fd = open(besttime::kPath, O_RDWR | O_NONBLOCK);
        if (fd >= 0) close(fd);
        return done.load();
      },
      kGenerousSeconds);
  runner.join();
  return cameBack;
}

struct Entry {
  const char* name;
  std::function<void()> make;
  std::filesystem::file_type kind;  // what stands at the path, before and after
  const char* reason;               // why a save is refused
};

const Entry kEntries[] = {
    {"a FIFO", [] { ASSERT_EQ(mkfifo(besttime::kPath, 0644), 0); }, std::filesystem::file_type::fifo,
     "it is not a regular file"},
    {"a link to a device", [] { std::filesystem::create_symlink("/dev/zero", besttime::kPath); },
     std::filesystem::file_type::symlink, "it is not a regular file"},
    {"a folder", [] { std::filesystem::create_directory(besttime::kPath); }, std::filesystem::file_type::directory,
     "the file cannot be opened for writing (access denied)"},
};

std::filesystem::file_type KindAtPath() { return std::filesystem::symlink_status(besttime::kPath).type(); }

TEST(BestTimeNotAFile, ScreensStartWithTheDefaultsAndSayNothing) {
  for (const Entry& entry : kEntries) {
    SCOPED_TRACE(entry.name);
    WorkingFolder folder;
    entry.make();
    testing::internal::CaptureStderr();
    TitleMode title;
    EXPECT_TRUE(ComesBack([&] { title.Init(); })) << "the title did not start";
    EXPECT_STREQ(title.bestTime, "00:00:00'000");
    EXPECT_TRUE(ComesBack([&] { title.ReEnter(); })) << "the title did not come back";
    EXPECT_STREQ(title.bestTime, "00:00:00'000");
    title.Release();

    RankMode rank;
    rank.Init();
    EXPECT_TRUE(ComesBack([&] { EnterResult(rank, 0, 1, 0, 0); })) << "the result screen did not start";
    EXPECT_STREQ(rank.bestTime, "00:00:00'000");
    EXPECT_EQ(rank.bestPacked, 0u);
    rank.Release();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(KindAtPath(), entry.kind);
  }
}

// Also a FIFO that someone holds open for reading is not replaced.
TEST(BestTimeNotAFile, SaveLeavesItInPlaceAndSaysWhyOnce) {
  for (bool heldOpen : {false, true}) {
    for (const Entry& entry : kEntries) {
      if (heldOpen && entry.kind != std::filesystem::file_type::fifo) continue;
      SCOPED_TRACE(std::string(entry.name) + (heldOpen ? ", held open for reading" : ""));
      WorkingFolder folder;
      entry.make();
      const int reader = heldOpen ? open(besttime::kPath, O_RDONLY | O_NONBLOCK) : -1;
      testing::internal::CaptureStderr();
      bool saved = true;
      EXPECT_TRUE(ComesBack([&] { saved = besttime::Write("00:02:00'000", 200000); })) << "the save did not return";
      EXPECT_EQ(testing::internal::GetCapturedStderr(),
                std::string("The best time could not be saved to ./DAT/ADV.PAK: ") + entry.reason + ".\n");
      if (reader >= 0) close(reader);
      EXPECT_FALSE(saved);
      EXPECT_EQ(KindAtPath(), entry.kind);
      EXPECT_FALSE(std::filesystem::exists(besttime::kTemporaryPath));
    }
  }
}

}  // namespace
