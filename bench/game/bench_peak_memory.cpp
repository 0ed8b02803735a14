// Peak memory of a whole run: start-up, the title, a run until Oruna dies, the
// result screen and its confirm, back to the title; the resident high-water
// mark of the process. Goal: under 100 MB.
#include <cstdio>
#include <fstream>
#include <string>

#include "game_bench.h"

namespace {

using namespace bench;

constexpr double kGoalMegabytes = 100.0;

// A line of /proc/self/status in kB ("VmHWM", "VmRSS").
double StatusKilobytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::stod(line.substr(key.size() + 1));
  return -1.0;
}

}  // namespace

int main() {
  const fs::path copy = EnterGameCopy("bench_peak_memory");
  if (!OpenGame()) {
    std::fprintf(stderr, "bench_peak_memory: no window or device (is DISPLAY set?)\n");
    return 1;
  }
  const double withDevice = StatusKilobytes("VmHWM") / 1024.0;
  bool whole =
      FramesUntil([] { return Scene().mode == SceneMgr::kTitle && Scene().title.state == TitleMode::kIdle; }, 30);
  PressKey();
  whole = whole && FramesUntil([] { return Scene().mode == SceneMgr::kResult; }, 300);
  whole = whole && FramesUntil(
                       [] {
                         PressKey();  // taken once the result is complete
                         return Scene().mode == SceneMgr::kTitle;
                       },
                       60);
  whole = whole && FramesUntil([] { return Scene().title.state == TitleMode::kIdle; }, 30);
  const double peak = StatusKilobytes("VmHWM") / 1024.0;
  CloseGame();
  LeaveGameCopy(copy);
  if (!whole) {
    std::fprintf(stderr, "bench_peak_memory: the run did not go through title, play, result and title\n");
    return 1;
  }
  std::printf("peak resident memory with the window and device up, before loading: %.1f MB\n", withDevice);
  std::printf("peak resident memory of a whole run: %.1f MB\n", peak);
  std::printf("ratio peak memory / %.0f MB: %.2f (goal < 1)\n", kGoalMegabytes, peak / kGoalMegabytes);
  return 0;
}
