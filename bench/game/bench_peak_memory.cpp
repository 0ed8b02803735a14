// Peak memory of a whole run of the real program: start-up, the title, a run
// until Oruna dies, the result screen and its confirm, back to the title; the
// resident high-water mark of the game's process, read just before Escape.
// The game runs from a fresh copy of its folder on a private X server and is
// driven through xdotool like a player. Goal: under 100 MB.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "game_process.h"
#include "screen_checks.h"
#include "x_server.h"

namespace {

using namespace e2e;

constexpr double kGoalMegabytes = 100.0;

// A line of /proc/<pid>/status in kB ("VmHWM", "VmRSS"); -1 when absent.
double StatusKilobytes(pid_t pid, const std::string& key) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, key.size() + 1, key + ":") == 0) return std::stod(line.substr(key.size() + 1));
  return -1.0;
}

// The time text of the best-time file: 12 characters under a one-byte key,
// which the text's first separator (':' at offset 2) gives away.
std::string BestTimeText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12) return "";
  const char key = char(bytes[2] ^ ':');
  std::string text;
  for (int i = 0; i < 12; ++i) text += char(bytes[size_t(i)] ^ key);
  return text;
}

bool WaitFor(XServer& x, Window w, double seconds, const std::function<bool(const Image&)>& seen) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const Image shot = x.Shot(w);
    if (shot.width == 640 && shot.height == 480 && seen(shot)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

}  // namespace

int main() {
  const std::string program = GameProgram("veltramos");
  XServer x;
  GameProcess game;
  if (program.empty() || !x.Start() || !game.Prepare(program) || !game.Start(x.Name())) {
    std::fprintf(stderr, "bench_peak_memory: could not start the game on a private X server\n");
    return 1;
  }
  const Window w = x.WaitForWindow(30);
  int left = 0, top = 0, width = 0, height = 0;
  x.Geometry(w, left, top, width, height);
  game.Input("mousemove --sync " + std::to_string(left + width / 2) + " " + std::to_string(top + height / 2));
  const auto title = [](const Image& s) { return TextMatch(s, kBestTimeLine, "YOUR BEST TIME - 00:00:00'000") > 0.8; };
  const auto result = [](const Image& s) { return TextMatch(s, kResultSpells, "0") > 0.7; };
  bool whole = w && WaitFor(x, w, 30, title);
  const char* step = whole ? nullptr : "the title";
  if (whole) game.Input("key Return");
  whole = whole && WaitFor(x, w, 180, result);
  if (!whole && !step) step = "the result screen";
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  for (int attempt = 0; whole && attempt < 10 && !fs::exists(game.Folder() / "DAT" / "ADV.PAK"); ++attempt) {
    game.Input("key Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  whole = whole && fs::exists(game.Folder() / "DAT" / "ADV.PAK");
  if (!whole && !step) step = "the best-time file";
  // Back on the title: the best-time line shows again, with the new time.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // written and closed at once; leave it a moment
  const std::string best = whole ? BestTimeText(game.Folder() / "DAT" / "ADV.PAK") : "";
  whole = whole && WaitFor(x, w, 30, [&](const Image& s) {
            return TextMatch(s, kBestTimeLine, "YOUR BEST TIME - " + best) > 0.8;
          });
  if (!whole && !step) step = "the title again";
  const double peak = StatusKilobytes(game.Pid(), "VmHWM") / 1024.0;
  game.Input("key Escape");
  const int status = game.WaitForExit(20);
  if (!whole || peak <= 0) {
    std::fprintf(stderr, "bench_peak_memory: the run did not reach %s\n", step ? step : "its end");
    return 1;
  }
  std::printf("game exit status: %d\n", status);
  std::printf("peak resident memory of a whole run: %.1f MB\n", peak);
  std::printf("ratio peak memory / %.0f MB: %.2f (goal < 1)\n", kGoalMegabytes, peak / kGoalMegabytes);
  return 0;
}
