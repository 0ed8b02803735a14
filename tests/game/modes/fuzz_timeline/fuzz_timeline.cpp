// libFuzzer entry over the difficulty timeline: the same bytes are read as
// "script.lsf" inside an archive, as the text form "mireva.txt" and, line by
// line, by the tokenizer. The archive form must give exactly the entries the
// bytes hold (fields past the entry read as 0), and the lookup must move
// forward one entry at a time and never past the last. Speeds are compared
// bit for bit: whether a non-finite speed is accepted is not this target's
// business.
#include <mmsystem.h>
#include <platform_test_hooks.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FilePAK.h"
#include "GetToken.h"
#include "ScriptTimeline.h"
#include "fuzz_scratch_dir.h"

namespace {

constexpr DWORD kMaxEntries = 65536;
constexpr DWORD kStart = 1000;
constexpr int kMaxSteps = 64;
// Bytes after the entry, so that a read past it would not see zeros.
constexpr size_t kTrailer = 16;
constexpr uint8_t kTrailerByte = 0xA5;

uint32_t FieldAt(const uint8_t* bytes, size_t size, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    if (offset + i < size) value |= uint32_t(bytes[offset + i]) << (8 * i);
  // A field cut by the entry's end reads as 0 as a whole.
  return offset + 4 <= size ? value : 0;
}

bool SameEntry(const ScriptEntry& a, const ScriptEntry& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Walks the lookup on the test clock; the entries, when known, decide
// where each step must land.
void WalkTimeline(ScriptTimeline& timeline, const std::vector<ScriptEntry>* expected) {
  timeTestSetClock(kStart);
  timeline.Reset();
  const DWORD count = timeline.GetCount();
  if (timeline.GetIndex() != 0) std::abort();
  DWORD now = kStart;
  for (int step = 0; step < kMaxSteps; ++step) {
    const DWORD before = timeline.GetIndex();
    now += 997u * 1000u;  // far enough to pass most entries, a step at a time
    timeTestSetClock(now);
    timeline.Update();
    const DWORD index = timeline.GetIndex();
    if (count == 0) {
      if (index != 0) std::abort();
      continue;
    }
    if (index >= count || index < before || index > before + 1) std::abort();
    if (expected) {
      const DWORD next = before + 1 == count ? before : before + 1;
      const bool passed = (*expected)[next].seconds * 1000u < now - kStart;
      const DWORD want = passed && before + 1 < count ? before + 1 : before;
      if (index != want) std::abort();
      if (!SameEntry(timeline.Current(), (*expected)[index])) std::abort();
    }
  }
  timeTestClearClock();
}

void FuzzArchive(const uint8_t* bytes, size_t size) {
  // One entry, "script.lsf", right after the table, then a trailer.
  std::vector<uint8_t> pak(4 + 24);
  pak[0] = 1;
  std::memcpy(&pak[4], "script.lsf", 10);
  const uint32_t begin = 28, length = uint32_t(size);
  std::memcpy(&pak[20], &begin, 4);
  std::memcpy(&pak[24], &length, 4);
  pak.insert(pak.end(), bytes, bytes + size);
  pak.insert(pak.end(), kTrailer, kTrailerByte);
  testkit::WriteFile(testkit::Dir() + "DAT.PAK", pak.data(), pak.size());

  FilePAK archive;
  archive.Initialize();
  if (!archive.Open("DAT.PAK", testkit::Dir().c_str())) std::abort();
  ScriptTimeline timeline;
  timeline.Init();
  if (!timeline.Load(&archive)) std::abort();
  archive.Close();

  const uint32_t count = FieldAt(bytes, size, 0);
  if (count == 0 || count > kMaxEntries) {
    if (timeline.GetCount() != 0) std::abort();
    WalkTimeline(timeline, nullptr);
  } else {
    std::vector<ScriptEntry> expected(count);
    bool finite = true;
    for (uint32_t i = 0; i < count; ++i) {
      const size_t at = 4 + 12 * size_t(i);
      expected[i].seconds = FieldAt(bytes, size, at);
      const uint32_t mireva = FieldAt(bytes, size, at + 4), knife = FieldAt(bytes, size, at + 8);
      std::memcpy(&expected[i].mirevaSpeed, &mireva, 4);
      std::memcpy(&expected[i].knifeSpeed, &knife, 4);
      finite = finite && std::isfinite(expected[i].mirevaSpeed) && std::isfinite(expected[i].knifeSpeed);
    }
    // A table with a non-finite speed may be refused as a whole.
    if (!finite && timeline.GetCount() == 0) {
      WalkTimeline(timeline, nullptr);
    } else {
      if (timeline.GetCount() != count) std::abort();
      WalkTimeline(timeline, &expected);
    }
  }
  timeline.Release();
}

void FuzzText(const uint8_t* bytes, size_t size) {
  testkit::WriteFile("mireva.txt", bytes, size);
  ScriptTimeline timeline;
  timeline.Init();
  if (!timeline.Load(nullptr)) std::abort();
  if (timeline.GetCount() > kMaxEntries) std::abort();
  WalkTimeline(timeline, nullptr);
  timeline.Release();
}

// Each line in a buffer of its own size, so that a read or write past its
// end is caught; a fresh copy per call, as a brace line is cut in place.
void FuzzTokens(const uint8_t* bytes, size_t size) {
  static const size_t kOutSizes[] = {1, 2, 8, kTokenBufferSize};
  size_t start = 0;
  while (start <= size) {
    size_t end = start;
    while (end < size && bytes[end] != '\n') ++end;
    const std::string line(reinterpret_cast<const char*>(bytes + start), end - start);
    for (int index = 0; index < 12; ++index) {
      for (size_t outSize : kOutSizes) {
        std::vector<char> copy(line.c_str(), line.c_str() + line.size() + 1);
        std::vector<char> out(outSize, 'x');
        GetToken(out.data(), outSize, copy.data(), index);
        if (std::memchr(out.data(), '\0', outSize) == nullptr) std::abort();
      }
    }
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  testkit::EnterDir();
  FuzzArchive(bytes, size);
  FuzzText(bytes, size);
  FuzzTokens(bytes, size);
  return 0;
}
