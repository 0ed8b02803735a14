// Frame cost on the real device: an empty frame (clear, begin, end, present),
// a title frame and a play frame (text pass, update, draw, present), against
// a bare SDL2 + OpenGL window's glClear and swap measured in the same run.
// Goals: an empty frame at most 1.2 x the bare frame, a play frame at most 5 x.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bare_reference.h"
#include "in_process_game.h"

namespace {

using namespace bench;
using namespace testkit;

constexpr int kEmptyFrames = 600;
constexpr int kTitleFrames = 600;
constexpr double kEmptyGoal = 1.2;
constexpr double kPlayGoal = 5.0;

// Median microseconds of `frames` calls of `frame` while `keep` holds.
template <typename Frame, typename Keep>
double MedianMicros(int frames, Frame frame, Keep keep) {
  std::vector<double> times;
  while (int(times.size()) < frames && keep()) {
    PumpMessages();
    const auto start = Clock::now();
    frame();
    times.push_back(Seconds(start) * 1e6);
  }
  if (times.empty()) return -1.0;
  std::nth_element(times.begin(), times.begin() + long(times.size() / 2), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  const BareWindow bare = MeasureBareWindow();
  if (!bare.ok()) {
    std::fprintf(stderr, "bench_frame_cost: the bare window reference failed\n");
    return 1;
  }
  const fs::path copy = EnterGameCopy("bench_frame_cost");
  if (!OpenGame()) {
    std::fprintf(stderr, "bench_frame_cost: no window or device (is DISPLAY set?)\n");
    return 1;
  }
  const auto always = [] { return true; };
  const double empty = MedianMicros(
      kEmptyFrames,
      [] {
        g_renderDevice.Clear();
        g_renderDevice.BeginScene();
        g_renderDevice.EndScene();
        g_renderDevice.Present();
      },
      always);

  // The title at rest: logo over, text slid in, the prompt blinking.
  if (!FramesUntil([] { return Scene().mode == SceneMgr::kTitle && Scene().title.state == TitleMode::kIdle; }, 30)) {
    std::fprintf(stderr, "bench_frame_cost: the title never came to rest\n");
    return 1;
  }
  const double title = MedianMicros(kTitleFrames, GameFrame, always);
  const double titleText = MedianMicros(
      kTitleFrames, [] { g_gameMgr.RenderText(&g_renderDevice); }, always);

  // A run, timed while Oruna plays (she waits in the centre lane for a knife;
  // whenever a knife hits her, she bombs it away while she has stocks).
  PressKey();
  if (!FramesUntil([] { return Scene().mode == SceneMgr::kPlay && Scene().play.state == PlayMode::kPlaying; }, 30)) {
    std::fprintf(stderr, "bench_frame_cost: no run started\n");
    return 1;
  }
  const double play = MedianMicros(
      100000,
      [] {
        GameFrame();
        if (Scene().play.GetOruna().GetState() == Oruna::kHit) {
          g_gameMgr.SetMouseButton(1, 1);
          g_gameMgr.SetMouseButton(0, 0);
        }
      },
      [start = Clock::now()] { return Scene().play.state == PlayMode::kPlaying && Seconds(start) < 10.0; });
  CloseGame();
  LeaveGameCopy(copy);

  std::printf("bare frame (glClear, swap): %.1f us\n", bare.frameUs);
  std::printf("empty frame (clear, begin, end, present): %.1f us\n", empty);
  std::printf("title frame (text pass, update, draw, present): %.1f us (%.2f x empty)\n", title, title / empty);
  std::printf("title text pass alone: %.1f us\n", titleText);
  std::printf("play frame (text pass, update, draw, present): %.1f us\n", play);
  std::printf("ratio empty frame / bare frame: %.2f (goal <= %.1f)\n", empty / bare.frameUs, kEmptyGoal);
  std::printf("ratio play frame / bare frame: %.2f (goal <= %.0f)\n", play / bare.frameUs, kPlayGoal);
  return 0;
}
