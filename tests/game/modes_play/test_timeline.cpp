// The difficulty timeline read from a real archive (and its text form), and
// its lookup on a controlled wall clock.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "FilePAK.h"
#include "ScriptTimeline.h"
#include "game_scene.h"
#include "temp_dir.h"
#include "test_clock.h"

namespace {

using testkit::TempDir;
using testkit::TestClock;

// Writes the value low byte first, whatever the host's byte order: 5 becomes 05 00 00 00.
void Put32(std::vector<unsigned char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
// Copies the bit pattern rather than converting the value, so NaN and the infinities reach the
// file unchanged.
void PutFloat(std::vector<unsigned char>& out, float f) {
  uint32_t v;
  memcpy(&v, &f, 4);
  Put32(out, v);
}
// The count is written as given and is not derived from the entries, so a test can announce more
// than it supplies. Each entry takes 12 bytes after the 4-byte count: three entries make 40 bytes.
std::vector<unsigned char> Script(uint32_t count, const std::vector<ScriptEntry>& entries) {
  std::vector<unsigned char> out;
  Put32(out, count);
  for (const ScriptEntry& e : entries) {
    Put32(out, e.seconds);
    PutFloat(out, e.mirevaSpeed);
    PutFloat(out, e.knifeSpeed);
  }
  return out;
}

class TimelineTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The timeline is released while the archive it was loaded from is still open.
    m_timeline.Release();
    m_archive.Close();
  }
  // Builds DAT.PAK from the given files (the script first, then a neighbour
  // whose bytes must never be read as entries) and loads the timeline.
  void LoadFromArchive(const std::vector<unsigned char>* script) {
    std::string list;
    // A null script leaves script.lsf out of both the folder and the list, which gives an archive
    // without a timeline.
    if (script) {
      m_dir.write("script.lsf", *script);
      list += "script.lsf\n";
    }
    // Four of these bytes read as a float give about 12.08, a plausible speed, so an entry read
    // from the neighbour would show up in the checks.
    m_dir.write("next.bin", std::vector<unsigned char>(64, 0x41));
    list += "next.bin\n";
    m_dir.write("FILES.txt", list);
    ASSERT_NO_FATAL_FAILURE(testkit::BuildAndOpenArchive(m_archive, m_dir.dir().c_str()));
    m_timeline.Init();
    // Load reports success for unusable tables too, so the fallback cases can share this helper.
    EXPECT_TRUE(m_timeline.Load(&m_archive));
    m_timeline.Reset();
  }

  TempDir m_dir;
  // Declared before the timeline, so the clock is constructed first and destroyed after it.
  TestClock m_clock;
  FilePAK m_archive;
  ScriptTimeline m_timeline;
};

TEST_F(TimelineTest, EntryTakesOverOnceItsSecondsHavePassed) {
  const auto script = Script(3, {{0, 1.0f, 2.0f}, {5, 3.0f, 4.0f}, {10, 5.0f, 6.0f}});
  LoadFromArchive(&script);
  ASSERT_EQ(m_timeline.GetCount(), 3u);
  // The clock has not moved since Reset, so this is the moment the run's seconds are counted from.
  const DWORD start = m_clock.Now();
  m_clock.Set(start + 5000);
  m_timeline.Update();
  EXPECT_EQ(m_timeline.GetIndex(), 0u) << "exactly 5000 ms is not more than 5 s";
  m_clock.Set(start + 5001);
  m_timeline.Update();
  EXPECT_EQ(m_timeline.GetIndex(), 1u);
  EXPECT_FLOAT_EQ(m_timeline.Current().mirevaSpeed, 3.0f);
  EXPECT_FLOAT_EQ(m_timeline.Current().knifeSpeed, 4.0f);
}

TEST_F(TimelineTest, CatchesUpOneEntryPerTickAndStopsAtTheLast) {
  const auto script = Script(3, {{0, 1.0f, 2.0f}, {5, 3.0f, 4.0f}, {10, 5.0f, 6.0f}});
  LoadFromArchive(&script);
  // 60 s is past both the 5 s and the 10 s entry, yet each Update moves on by one entry only.
  m_clock.Advance(60000);  // a long stall
  m_timeline.Update();
  EXPECT_EQ(m_timeline.GetIndex(), 1u);
  m_timeline.Update();
  EXPECT_EQ(m_timeline.GetIndex(), 2u);
  for (int tick = 0; tick < 10; ++tick) m_timeline.Update();
  EXPECT_EQ(m_timeline.GetIndex(), 2u);
  EXPECT_FLOAT_EQ(m_timeline.Current().knifeSpeed, 6.0f);

  m_timeline.Reset();
  EXPECT_EQ(m_timeline.GetIndex(), 0u) << "a new run starts from the first entry";
}

TEST_F(TimelineTest, SingleEntryHoldsForTheWholeRun) {
  // The lone entry applies from the start, although its own time is 30 s.
  const auto script = Script(1, {{30, 1.25f, 0.75f}});
  LoadFromArchive(&script);
  for (int tick = 0; tick < 100; ++tick) {
    m_clock.Advance(100000);
    m_timeline.Update();
  }
  EXPECT_EQ(m_timeline.GetIndex(), 0u);
  EXPECT_FLOAT_EQ(m_timeline.Current().mirevaSpeed, 1.25f);
}

TEST_F(TimelineTest, CountBeyondTheEntryReadsZerosNotTheNextFile) {
  // The file holds 16 bytes where a count of 3 calls for 40.
  const auto script = Script(3, {{0, 1.0f, 2.0f}});
  LoadFromArchive(&script);
  ASSERT_EQ(m_timeline.GetCount(), 3u);
  // One millisecond is enough, because it is already more than the missing entry's 0 seconds.
  m_clock.Advance(1);
  m_timeline.Update();
  EXPECT_EQ(m_timeline.GetIndex(), 1u) << "the missing entry reads as 0 seconds";
  EXPECT_FLOAT_EQ(m_timeline.Current().mirevaSpeed, 0.0f);
  EXPECT_FLOAT_EQ(m_timeline.Current().knifeSpeed, 0.0f);
}

// No entry, an empty table, a count no table can hold, or a speed that is not
// a finite number anywhere in the table: the run still plays on the built-in
// entry.
TEST_F(TimelineTest, UnusableTablesFallBackToTheBuiltInEntry) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    bool present;
    std::vector<unsigned char> script;
  };
  // One bad speed rejects the whole table: in the last case the first two entries are sound, but
  // neither is used. For the oversized count, 12 bytes per entry times 0xFFFFFFFF does not fit in
  // 32 bits.
  const Case cases[] = {
      {"no script.lsf", false, {}},
      {"no entries", true, Script(0, {})},
      {"count too large", true, Script(0xFFFFFFFFu, {{0, 1.0f, 2.0f}})},
      {"NaN Mireva speed", true, Script(1, {{0, nan, 2.0f}})},
      {"NaN knife speed", true, Script(1, {{0, 1.0f, nan}})},
      {"infinite Mireva speed", true, Script(1, {{0, inf, 2.0f}})},
      {"negative infinite knife speed", true, Script(1, {{0, 1.0f, -inf}})},
      {"NaN in a later entry", true, Script(3, {{0, 1.0f, 2.0f}, {5, 3.0f, 4.0f}, {10, 5.0f, nan}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_timeline.Release();
    m_archive.Close();
    LoadFromArchive(c.present ? &c.script : nullptr);
    // A count of 0 marks the fallback; Current() still gives usable speeds, checked here only for
    // being positive.
    EXPECT_EQ(m_timeline.GetCount(), 0u);
    m_clock.Advance(100000);
    m_timeline.Update();
    EXPECT_EQ(m_timeline.GetIndex(), 0u);
    EXPECT_GT(m_timeline.Current().mirevaSpeed, 0.0f);
    EXPECT_GT(m_timeline.Current().knifeSpeed, 0.0f);
  }
}

TEST_F(TimelineTest, TextFormIsReadFromTheWorkingDirectory) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(m_dir.dir().c_str()), 0);
  // A null archive selects the text form, looked up by relative name, hence the change of
  // directory.
  EXPECT_FALSE(m_timeline.Load(nullptr)) << "no mireva.txt yet";
  EXPECT_EQ(m_timeline.GetCount(), 0u);

  m_dir.write("mireva.txt",
              "ENTRIES = 2\n"
              "at 0 s 0 mireva = 1.5 knife = 2.5\n"
              "at 1 s 20 mireva = 3.5 knife = 4.5\n");
  EXPECT_TRUE(m_timeline.Load(nullptr));
  // Restored before the next ASSERT, which would leave the test early and keep the whole process
  // in the temporary folder.
  ASSERT_EQ(chdir(previous), 0);
  ASSERT_EQ(m_timeline.GetCount(), 2u);
  EXPECT_FLOAT_EQ(m_timeline.Current().mirevaSpeed, 1.5f);
  EXPECT_FLOAT_EQ(m_timeline.Current().knifeSpeed, 2.5f);
  // The second entry starts at 20 s, so this is one millisecond past it.
  m_clock.Advance(20001);
  m_timeline.Update();
  EXPECT_EQ(m_timeline.GetIndex(), 1u);
  EXPECT_FLOAT_EQ(m_timeline.Current().knifeSpeed, 4.5f);
}

TEST_F(TimelineTest, TextFormWithASpeedThatIsNotANumberPlaysTheBuiltInEntry) {
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(m_dir.dir().c_str()), 0);
  // The C library's float parsing accepts these spellings, so they can arrive as values and not as
  // parse errors.
  for (const char* speed : {"nan", "inf", "-infinity"}) {
    SCOPED_TRACE(speed);
    m_dir.write("mireva.txt", std::string("ENTRIES = 2\n"
                                          "at 0 s 0 mireva = 1.5 knife = 2.5\n"
                                          "at 1 s 20 mireva = ") +
                                  speed + " knife = 4.5\n");
    EXPECT_TRUE(m_timeline.Load(nullptr));
    EXPECT_EQ(m_timeline.GetCount(), 0u);
    EXPECT_GT(m_timeline.Current().mirevaSpeed, 0.0f);
  }
  // The loop has only EXPECT checks, so a failed one still reaches this restore.
  ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
