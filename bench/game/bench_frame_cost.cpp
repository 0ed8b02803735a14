// Frame cost on the real device, each frame run as the game's loop runs it
// (a waiting message taken per turn, the frame when none waits): an empty
// frame (clear, begin, end, present), the title frame and a play frame (the
// window's paint: text pass, update, draw, present). The empty and play
// frames are set against the bare window (bench_bare_window: events taken,
// glClear, swap) in the same size, pixel format and swap interval, open on
// the same display beside the game's, in interleaved rounds of the same
// number of frames.
// Goals: an empty frame at most 1.2 x the bare frame, a play frame at most 5 x.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bare_reference.h"
#include "in_process_game.h"
#include "rounds.h"

namespace {

using namespace bench;
using namespace testkit;

constexpr int kRounds = 7;
constexpr int kFramesPerRound = 300;
constexpr int kTitleFrames = 300;
constexpr double kEmptyGoal = 1.2;
constexpr double kPlayGoal = 5.0;
// The bare window's place: below the game's window, clear of it.
constexpr int kBareX = 0, kBareY = 540;

// The turn of the game's loop before a message or a frame: the sticky-keys
// hot key is cleared again.
void ClearStickyHotKey() {
  STICKYKEYS sticky{sizeof(STICKYKEYS), 0};
  SystemParametersInfoA(SPI_GETSTICKYKEYS, sizeof(STICKYKEYS), &sticky, 0);
  sticky.dwFlags &= ~(SKF_AVAILABLE | SKF_HOTKEYACTIVE);
  SystemParametersInfoA(SPI_SETSTICKYKEYS, sizeof(STICKYKEYS), &sticky, 0);
}

// Runs the game's loop until `paint` has run `frames` times: each turn takes
// one waiting message, or paints when none waits. A frame is timed from the
// start of one paint to the start of the next, so it holds the loop's turns
// and messages between them. One frame goes first, untimed: after the other
// side's round the game has its due ticks to catch up. The median
// microseconds per frame (the machine is shared: the median is what one
// frame costs, not what other work took from it), or -1 when `keep` stopped
// holding.
double LoopMicros(int frames, const std::function<void()>& paint, const std::function<bool()>& keep) {
  MSG message{};
  std::vector<double> times;
  bool first = true;
  Clock::time_point start;
  while (int(times.size()) < frames) {
    if (!keep()) return -1.0;
    ClearStickyHotKey();
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
      continue;
    }
    const auto now = Clock::now();
    if (!first) times.push_back(std::chrono::duration<double, std::micro>(now - start).count());
    first = false;
    start = now;
    paint();
  }
  std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
  return times[size_t(frames / 2)];
}

void EmptyFrame() {
  g_renderDevice.Clear();
  g_renderDevice.BeginScene();
  g_renderDevice.EndScene();
  g_renderDevice.Present();
}

// The frame as the loop asks for it: the window's paint message.
void PaintFrame() { SendMessageA(g_renderDevice.window, WM_PAINT, 0, 0); }

// The lane a dodging player makes for: the centre, else the left, else the
// right, whichever neither Mireva nor a knife in flight is in.
WORD SafeLane() {
  const PlayMode& play = Scene().play;
  bool taken[3] = {};
  taken[play.GetMireva().GetLane() % 3] = true;
  const KnifeMgr& knives = play.GetKnives();
  for (DWORD i = 0; i < knives.GetCount(); ++i) {
    const KnifeRecord& knife = knives.GetKnife(i);
    if (knife.active && knife.live) taken[knife.lane % 3] = true;
  }
  for (WORD lane : {1, 0, 2})
    if (!taken[lane]) return lane;
  return 1;
}

// A play frame while Oruna plays, so that one run lasts all the rounds: she
// keeps out of Mireva's lane and the knives' (the left button held takes her
// to the left lane, the right one to the right); a knife that hits her all
// the same she bombs away while she has stocks.
void PlayFrame() {
  PaintFrame();
  if (Scene().play.GetOruna().GetState() == Oruna::kHit) {
    g_gameMgr.SetMouseButton(1, 1);
    g_gameMgr.SetMouseButton(0, 0);
    return;
  }
  const WORD lane = SafeLane();
  g_gameMgr.SetMouseButton(lane == 0, lane == 2);
}

bool Playing() { return Scene().mode == SceneMgr::kPlay && Scene().play.state == PlayMode::kPlaying; }

void PrintFigures(const char* name, const std::vector<double>& micros) {
  if (micros.empty()) return;
  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  std::printf("%s: %.1f us per frame (median of the rounds' medians, %.1f-%.1f over %zu rounds)\n", name,
              sorted[sorted.size() / 2], sorted.front(), sorted.back(), sorted.size());
}

}  // namespace

int main() {
  const fs::path copy = EnterGameCopy("bench_frame_cost");
  if (!OpenGame()) {
    std::fprintf(stderr, "bench_frame_cost: no window or device (is DISPLAY set?)\n");
    return 1;
  }
  BareFrames bare;
  if (!bare.Open(kBareX, kBareY)) {
    std::fprintf(stderr, "bench_frame_cost: the bare window reference did not start\n");
    return 1;
  }
  const auto always = [] { return true; };
  std::vector<double> bareTimes, emptyTimes, playTimes;
  const auto bareRound = [&] {
    const double micros = bare.Run(kFramesPerRound);
    if (micros > 0) bareTimes.push_back(micros);
    return micros;
  };
  const RatioRounds empty = Interleave(kRounds, bareRound, [&] {
    const double micros = LoopMicros(kFramesPerRound, EmptyFrame, always);
    emptyTimes.push_back(micros);
    return micros;
  });

  // The title at rest: logo over, text slid in, the prompt blinking.
  if (!FramesUntil([] { return Scene().mode == SceneMgr::kTitle && Scene().title.state == TitleMode::kIdle; }, 30)) {
    std::fprintf(stderr, "bench_frame_cost: the title never came to rest\n");
    return 1;
  }
  const double title = LoopMicros(kTitleFrames, PaintFrame, always);
  const double titleText = LoopMicros(
      kTitleFrames, [] { g_gameMgr.RenderText(&g_renderDevice); }, always);

  PressKey();
  if (!FramesUntil(Playing, 30)) {
    std::fprintf(stderr, "bench_frame_cost: no run started\n");
    return 1;
  }
  const auto runStart = Clock::now();
  const RatioRounds play = Interleave(kRounds, bareRound, [&] {
    const double micros = LoopMicros(kFramesPerRound, PlayFrame, Playing);
    if (micros > 0) playTimes.push_back(micros);
    return micros;
  });
  const double runSeconds = Seconds(runStart);
  const bool runGoesOn = Playing();
  bare.Close();
  CloseGame();
  LeaveGameCopy(copy);

  PrintFigures("bare frame (events, glClear, swap), in the rounds of both", bareTimes);
  PrintFigures("empty frame (loop turn, clear, begin, end, present)", emptyTimes);
  PrintFigures("play frame (loop turn, paint: text pass, update, draw, present)", playTimes);
  std::printf("title frame (loop turn, paint): %.1f us\n", title);
  std::printf("title text pass alone (loop turn, text pass): %.1f us\n", titleText);
  std::printf("play rounds: %zu of %d within one run of %.1f s (%s)\n", playTimes.size(), kRounds, runSeconds,
              runGoesOn ? "still going" : "Oruna died before the last round ended");
  char goal[32];
  std::snprintf(goal, sizeof goal, "<= %.1f", kEmptyGoal);
  bool ok = PrintRatio("empty frame / bare frame", empty, goal);
  std::snprintf(goal, sizeof goal, "<= %.0f", kPlayGoal);
  ok = PrintRatio("play frame / bare frame", play, goal) && ok;
  return ok ? 0 : 1;
}
