// Start-up, seen from outside: from the exec of the real program to the
// first pixel of its window that is not black (the title's first frames
// fade the logo in from black: the first pixel lit is one tick after the
// first title frame), against a bare program (bench_bare_window startup)
// that does what no start of the game can do without: opens the window,
// decodes the same images and uploads them with their mip levels, opens
// OpenAL and reads the same sounds, and draws its first frame, ended the same
// way. Both start from one copy of the game's folder, with the archive an
// earlier start built and the game's sound settings, on one private X
// server, in interleaved rounds after one untimed start of each.
// Goal: at most 1.2 x.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "child_process.h"
#include "game_process.h"
#include "lit_window.h"
#include "rounds.h"
#include "x_server.h"

namespace {

using namespace testkit;

constexpr int kRounds = 7;
constexpr double kGoal = 1.2;
constexpr double kTimeoutSeconds = 30.0;

// One start of `arguments` from the folder; milliseconds from its exec to
// the first pixel lit, or -1 when it failed.
double StartMillis(XServer& x, bench::LitWindowWatch& watch, const GameProcess& folder,
                   const std::vector<std::string>& arguments) {
  if (!watch.WaitNoneMapped(kTimeoutSeconds)) {
    std::fprintf(stderr, "bench_startup: a window of the last start stayed\n");
    return -1.0;
  }
  bench::ChildProcess child;
  if (!child.Start(arguments, folder.Folder().string(),
                   {{"DISPLAY", x.Name()},
                    {"ALSOFT_CONF", (folder.Folder() / "alsoft.conf").string()},
                    {"ALSOFT_DRIVERS", "wave"}})) {
    std::fprintf(stderr, "bench_startup: %s did not start\n", arguments[0].c_str());
    return -1.0;
  }
  const double seconds = watch.WaitLit(child.Started(), kTimeoutSeconds);
  child.Kill();
  if (seconds < 0) std::fprintf(stderr, "bench_startup: %s showed nothing\n", arguments[0].c_str());
  return seconds * 1000.0;
}

}  // namespace

int main() {
  const std::string program = GameProgram("veltramos");
  XServer x;
  GameProcess folder;  // never started itself: the folder both programs start from
  bench::LitWindowWatch watch(x);
  if (program.empty() || !x.Start() || !folder.Prepare(program)) {
    std::fprintf(stderr, "bench_startup: no game folder or private X server\n");
    return 1;
  }
  const std::vector<std::string> game = {(folder.Folder() / fs::path(program).filename()).string()};
  const std::vector<std::string> bare = {BARE_WINDOW_PROGRAM, "startup"};
  // The untimed first starts: the game builds its archive, both read their
  // files once.
  if (StartMillis(x, watch, folder, game) < 0 || StartMillis(x, watch, folder, bare) < 0 ||
      !fs::exists(folder.Folder() / "DAT" / "DAT.PAK")) {
    std::fprintf(stderr, "bench_startup: the first starts failed\n");
    return 1;
  }
  std::vector<double> gameTimes, bareTimes;
  const bench::RatioRounds rounds = bench::Interleave(
      kRounds,
      [&] {
        const double ms = StartMillis(x, watch, folder, bare);
        if (ms > 0) bareTimes.push_back(ms);
        return ms;
      },
      [&] {
        const double ms = StartMillis(x, watch, folder, game);
        if (ms > 0) gameTimes.push_back(ms);
        return ms;
      });
  const auto print = [](const char* name, std::vector<double> ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.1f ms (%.1f-%.1f over %zu rounds)\n", name, ms[ms.size() / 2], ms.front(), ms.back(),
                ms.size());
  };
  print("game, exec to the first title pixel lit", gameTimes);
  print("bare window with images, mip levels, OpenAL and sounds, exec to its first frame lit", bareTimes);
  char goal[32];
  std::snprintf(goal, sizeof goal, "<= %.1f", kGoal);
  return bench::PrintRatio("start-up / bare start-up", rounds, goal) ? 0 : 1;
}
