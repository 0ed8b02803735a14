// Memory of a whole run of the real program: start-up, the title, a run until
// Oruna dies, the result screen and its confirm, back to the title. The
// game's anonymous memory is sampled all along; its peak is set against what
// the game cannot do without: the bare window (bench_bare_window) with the
// game's OpenAL device and context, its peak anonymous memory sampled the
// same way, plus the asset bytes: every level of every image texture (a full
// mip chain of 32-bit texels) and every decoded sound (the sample data of
// the wave files). Each side runs from a copy of the game's folder, with the
// game's sound settings, on an X server of its own (the bare window's, shown
// while the game starts, would take the keyboard focus from it), in
// interleaved rounds; the game is driven through xdotool like a player.
// Goal: at most 1.1 x.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "process_figures.h"
#include "game_process.h"
#include "image_decode.h"
#include "screen_checks.h"
#include "rounds.h"
#include "x_server.h"

namespace {

using namespace testkit;

constexpr double kGoal = 1.1;
constexpr int kRounds = 5;
constexpr double kBareSeconds = 2.0;  // the bare window runs frames this long
constexpr int kSampleMs = 5;
constexpr unsigned kTexelBytes = 4;

// The bytes of an image's texture levels, down to 1 x 1.
double MipChainBytes(int width, int height) {
  double bytes = 0;
  for (;;) {
    bytes += double(width) * height * kTexelBytes;
    if (width == 1 && height == 1) return bytes;
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
  }
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The size of a wave file's sample data (its "data" chunk); 0 when it has none.
double WaveSampleBytes(const std::string& bytes) {
  auto word = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
  };
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + ((word(at + 4) + 1) & ~1u))
    if (bytes.compare(at, 4, "data") == 0) return word(at + 4);
  return 0;
}

// What the game holds of its data once loaded: the standard edition's images
// as textures with every level, and its sounds decoded.
double AssetBytes(const fs::path& game, int& images, int& sounds) {
  double bytes = 0;
  images = sounds = 0;
  std::ifstream list(game / "DAT" / "FILES.txt");
  std::string name;
  while (list >> name) {
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    if (ext != ".jpg" && ext != ".bmp" && ext != ".tga") continue;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "J.tga") == 0) continue;  // the J edition's
    const std::string file = FileBytes(game / "DAT" / name);
    d3dx::DecodedImage image;
    if (!d3dx::decodeImage(file.data(), file.size(), image)) continue;
    bytes += MipChainBytes(image.width, image.height);
    ++images;
  }
  for (const auto& entry : fs::directory_iterator(game / "SND")) {
    if (entry.path().extension() != ".wav") continue;
    bytes += WaveSampleBytes(FileBytes(entry.path()));
    ++sounds;
  }
  return bytes;
}

// Samples a process's anonymous memory until stopped; the peak in kB.
class AnonymousPeak {
 public:
  explicit AnonymousPeak(pid_t pid)
      : m_thread([this, pid] {
          while (!m_stop) {
            const double now = bench::StatusKilobytes(pid, "RssAnon");
            if (now > m_peak) m_peak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(kSampleMs));
          }
        }) {}
  double Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    return m_peak;
  }
  ~AnonymousPeak() { Stop(); }

 private:
  std::atomic<bool> m_stop{false};
  std::atomic<double> m_peak{-1.0};
  std::thread m_thread;
};

// The time text of the best-time file: 12 characters under a one-byte key,
// which the text's first separator (':' at offset 2) gives away.
std::string BestTimeText(const fs::path& path) {
  const std::string bytes = FileBytes(path);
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

// One whole run of the game on its own X server; its peak anonymous memory
// in kB, or -1 (and the step it did not reach, said) when it failed.
double GameRun(const std::string& program, double& residentKb) {
  XServer x;
  GameProcess game;
  if (!x.Start() || !game.Prepare(program) || !game.Start(x.Name())) {
    std::fprintf(stderr, "bench_peak_memory: could not start the game on a private X server\n");
    return -1.0;
  }
  AnonymousPeak sampled(game.Pid());
  const Window w = x.WaitForWindow(30);
  const auto title = [](const Image& s) { return TextMatch(s, kBestTimeLine, "YOUR BEST TIME - 00:00:00'000") > 0.8; };
  // No spell is cast in so short a run: the result screen shows 0 spells.
  const auto result = [](const Image& s) { return TextMatch(s, kResultSpells, "0") > 0.7; };
  bool whole = w && WaitFor(x, w, 30, title);
  const char* step = whole ? nullptr : "the title";
  if (whole) {
    // Keys go to the window with the input focus, which the game's window
    // took when it showed (with no window manager, the toolkit gives it
    // itself); the pointer goes over it as a player's would.
    int left = 0, top = 0, width = 0, height = 0;
    x.Geometry(w, left, top, width, height);
    game.Input("mousemove --sync " + std::to_string(left + width / 2) + " " + std::to_string(top + height / 2));
    game.Input("key Return");
  }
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
  residentKb = bench::StatusKilobytes(game.Pid(), "VmHWM");
  const double peak = sampled.Stop();
  game.Input("key Escape");
  const int status = game.WaitForExit(20);
  if (!whole || peak <= 0) {
    std::fprintf(stderr, "bench_peak_memory: a run did not reach %s\n", step ? step : "its end");
    return -1.0;
  }
  if (status != 0) {
    std::fprintf(stderr, "bench_peak_memory: the game ended with status %d\n", status);
    return -1.0;
  }
  return peak;
}

// The bare window with the game's sound device, on its own X server, run from
// a game folder with the sound settings the game gets; its peak anonymous
// memory in kB, sampled as the game's is, or -1 when it failed.
double BareRun(const std::string& program) {
  XServer x;
  GameProcess folder;  // never started: its folder and sound settings are the bare window's
  bench::ChildProcess bare;
  if (!x.Start() || !folder.Prepare(program) ||
      !bare.Start({BARE_WINDOW_PROGRAM, "memory", std::to_string(kBareSeconds)}, folder.Folder(),
                  {{"DISPLAY", x.Name()},
                   {"ALSOFT_CONF", (folder.Folder() / "alsoft.conf").string()},
                   {"ALSOFT_DRIVERS", "wave"}})) {
    std::fprintf(stderr, "bench_peak_memory: could not start the bare window on a private X server\n");
    return -1.0;
  }
  AnonymousPeak sampled(bare.Pid());
  std::string line;
  while (bare.Hear(line)) {
  }
  const double peak = sampled.Stop();
  if (const int status = bare.Finish(10); status != 0) {
    std::fprintf(stderr, "bench_peak_memory: the bare window reference failed (status %d)\n", status);
    return -1.0;
  }
  return peak;
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const std::string program = GameProgram("veltramos");
  if (program.empty()) {
    std::fprintf(stderr, "bench_peak_memory: the game program is not in this build\n");
    return 1;
  }
  int images = 0, sounds = 0;
  const double assets = AssetBytes(GAME_DIR, images, sounds);
  std::vector<double> gamePeaks, barePeaks, residents;
  const bench::RatioRounds rounds = bench::Interleave(
      kRounds,
      [&] {
        const double peak = BareRun(program);
        if (peak <= 0) return -1.0;
        barePeaks.push_back(peak);
        return peak * 1024.0 + assets;
      },
      [&] {
        double resident = 0;
        const double peak = GameRun(program, resident);
        if (peak <= 0) return -1.0;
        gamePeaks.push_back(peak);
        residents.push_back(resident);
        return peak * 1024.0;
      });
  const double mb = 1024.0 * 1024.0;
  std::printf("whole runs that reached the title again: %zu of %d\n", gamePeaks.size(), kRounds);
  std::printf("peak resident memory of a whole run: median %.1f MB\n", Median(residents) / 1024.0);
  std::printf("peak anonymous memory of a whole run (sampled every %d ms): median %.1f MB\n", kSampleMs,
              Median(gamePeaks) / 1024.0);
  std::printf("bare window with the sound device's context, peak anonymous memory: median %.1f MB\n",
              Median(barePeaks) / 1024.0);
  std::printf("asset bytes (%d images with every level, %d decoded sounds): %.1f MB\n", images, sounds, assets / mb);
  char goal[32];
  std::snprintf(goal, sizeof goal, "<= %.1f", kGoal);
  return bench::PrintRatio("run memory / (bare window and sound + asset bytes)", rounds, goal) && rounds.failed == 0
             ? 0
             : 1;
}
