// The game beside the peer a player would pick instead: the native program
// and the Windows build run under Wine (in a private prefix made as the Wine
// tests make it), alternately in interleaved rounds, each run on its own X
// server from a fresh copy of the game's folder, and measured the same way
// from outside on both sides:
// - start-up: from exec to the first shot of the game's window with a pixel
//   that is not black (the title's logo fading in);
// - frames per second while a run is going: Mesa's own counter
//   (GALLIUM_HUD=fps, hidden, its samples dumped to a file), while the play
//   screen shows during the 30 s of play below;
// - anonymous memory after 30 s of play: RssAnon summed over every process
//   of the side, for Wine its server and system processes too.
// Both sides run without a sound device: the Windows build's audio DLLs are
// stand-ins that have none, so the native side gets none from OpenAL either.
// Without Wine or without the Windows build it says it was skipped.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"
#include "process_tree.h"
#include "rounds.h"
#include "screen_checks.h"
#include "x_server.h"

namespace {

namespace fs = std::filesystem;
using testkit::Image;
using testkit::XServer;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = bench::kMinRounds;
constexpr double kPlaySeconds = 30.0;
constexpr double kFpsGoal = 1.5, kStartupGoal = 0.2, kMemoryGoal = 0.4;
// How long each step of a run may take before the round counts as failed.
constexpr double kFirstPixelWait = 30.0, kTitleWait = 30.0, kPlayWait = 20.0;
// No run starts once the benchmark has taken this long (a round takes about
// 75 s): a side that hangs cannot hold it up for long.
constexpr double kMostSeconds = 540.0;
constexpr int kPollMs = 2, kShotMs = 50;
constexpr double kClickEvery = 1.0;
// Fewer counter samples than this over a run is no figure (Mesa writes one
// every half second).
constexpr size_t kLeastSamples = 6;

constexpr const char* kCaption = " VELTRAMOS!!";
constexpr int kClientWidth = 640, kClientHeight = 480;
// The play screen's panel: from 78.5 % of the width to the right edge, and the
// rows between the run clock and the stock icons.
constexpr double kPanelLeft = 0.785 * kClientWidth;
constexpr int kPanelTop = 60, kPanelBottom = 400;
constexpr double kPanelMatch = 0.8, kBestLineMatch = 0.8;

volatile sig_atomic_t g_stop = 0;

struct Side {
  const char* name;
  std::vector<std::string> files;  // the program first, then what it needs beside it
  bool underWine;
};

struct Figures {
  double startup = 0, fps = 0, memoryKb = 0;
  int processes = 0, samples = 0;
  bool ok() const { return startup > 0 && fps > 0 && memoryKb > 0; }
};

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t at = 0; at <= dirs.size();) {
    const size_t end = std::min(dirs.find(':', at), dirs.size());
    const fs::path candidate = fs::path(dirs.substr(at, end - at)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// Runs a command line, its output kept; whether it ended with status 0.
bool RunQuietly(const std::string& command, std::string& output) {
  FILE* out = popen((command + " 2>&1").c_str(), "r");
  if (!out) return false;
  char line[512];
  while (std::fgets(line, sizeof line, out)) output += line;
  return pclose(out) == 0;
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

bool WholeClientArea(const Image& shot) { return shot.width == kClientWidth && shot.height == kClientHeight; }

// The samples Mesa's counter has dumped so far, one a line.
std::vector<double> CounterSamples(const fs::path& file) {
  std::vector<double> samples;
  std::ifstream in(file);
  double value = 0;
  while (in >> value) samples.push_back(value);
  return samples;
}

double Median(std::vector<double> values) {
  if (values.empty()) return -1.0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One run of one side, from a fresh folder on a fresh X server.
class SideRun {
 public:
  SideRun(const Side& side, const fs::path& folder, const fs::path& prefix)
      : m_side(side), m_folder(folder), m_prefix(prefix) {}

  ~SideRun() {
    // Wine's server ends its prefix's processes itself; the tree ends the rest.
    if (m_side.underWine && m_tree) {
      std::string ignored;
      RunQuietly("WINEPREFIX=" + Quoted(m_prefix.string()) + " wineserver -k", ignored);
    }
    m_tree.reset();
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  // The run's figures; on failure an empty set and `why` says what failed.
  Figures Measure(std::string& why) {
    Figures figures;
    if (!Prepare()) return Failed(why, "could not copy the game folder");
    if (!StartX()) return Failed(why, "Xvfb did not start");
    const std::string program = fs::path(m_side.files.front()).filename().string();
    std::vector<std::string> argv{"./" + program};
    if (m_side.underWine) argv.insert(argv.begin(), "wine");
    const bench::ProcessTree::Environment environment{
        {"DISPLAY", m_x.Name()},
        {"GALLIUM_HUD", "fps"},
        {"GALLIUM_HUD_VISIBLE", "false"},
        {"GALLIUM_HUD_DUMP_DIR", (m_folder / "hud").string()},
        {"ALSOFT_DRIVERS", "none"},
        {"WINEPREFIX", m_prefix.string()},
        {"WINEDEBUG", "-all"},
    };
    m_tree = std::make_unique<bench::ProcessTree>();
    const auto started = Clock::now();
    if (!m_tree->Start(m_folder.string(), argv, environment, (m_folder / "output.txt").string()))
      return Failed(why, "could not start " + program);

    // Start-up: the window, then its first pixel that is not black.
    Window window = 0;
    while (!figures.startup) {
      if (g_stop || !m_tree->ProgramRunning() || Since(started) > kFirstPixelWait)
        return Failed(why, "no pixel of the title showed");
      if (!window) window = m_x.FindTopLevel(kCaption);
      if (window) {
        const Image shot = m_x.Shot(window);
        if (WholeClientArea(shot) && AnyNonBlack(shot)) figures.startup = Since(started);
      }
      if (!figures.startup) Sleep(kPollMs);
    }

    // Into a run, as a player gets there: a click once the title takes input.
    const std::string best = "YOUR BEST TIME - 00:00:00'000";
    if (!WaitFor(window, kTitleWait,
                 [&](const Image& s) { return testkit::TextMatch(s, testkit::kBestTimeLine, best) > kBestLineMatch; }))
      return Failed(why, "the title never took input");
    int left = 0, top = 0, width = 0, height = 0;
    m_x.Geometry(window, left, top, width, height);
    Input("mousemove --sync " + std::to_string(left + width / 2) + " " + std::to_string(top + height / 2));
    Input("click 1");
    if (!WaitFor(window, kPlayWait, [&](const Image& s) { return PlayScreenShows(s); }))
      return Failed(why, "the click did not reach the run");

    // 30 s of play by a player who clicks once a second: a click moves
    // Oruna in a run, confirms the result screen after it and starts the next
    // run from the title (a run left to itself lasts some seconds). Frames
    // count while a run is going: a counter sample that came between two
    // shots that both show the play screen; the memory is read at the end.
    const auto playStart = Clock::now();
    auto lastClick = playStart;
    const fs::path counter = m_folder / "hud" / "fps";
    size_t seen = CounterSamples(counter).size();
    bool wasPlaying = true;
    std::vector<double> inRuns;
    while (Since(playStart) < kPlaySeconds) {
      if (g_stop || !m_tree->ProgramRunning()) return Failed(why, "the play was cut short");
      const bool playing = PlayScreenShows(m_x.Shot(window));
      const std::vector<double> samples = CounterSamples(counter);
      if (playing && wasPlaying && samples.size() > seen)
        inRuns.insert(inRuns.end(), samples.begin() + long(seen), samples.end());
      seen = samples.size();
      wasPlaying = playing;
      if (Since(lastClick) >= kClickEvery) {
        Input("click 1");
        lastClick = Clock::now();
      }
      Sleep(kShotMs);
    }
    figures.memoryKb = m_tree->AnonymousKb(figures.processes);
    if (inRuns.size() < kLeastSamples) return Failed(why, "Mesa's frame counter wrote too few samples in the runs");
    double sum = 0;
    for (double sample : inRuns) sum += sample;
    figures.fps = sum / double(inRuns.size());
    figures.samples = int(inRuns.size());
    return figures;
  }

 private:
  // A failed run: what failed and, when the game had ended by then, the last
  // line it wrote.
  Figures Failed(std::string& why, const std::string& reason) const {
    why = reason;
    if (m_tree && !m_tree->ProgramRunning()) {
      std::ifstream output(m_folder / "output.txt");
      std::string line, last;
      while (std::getline(output, line))
        if (!line.empty()) last = line;
      why += "; the game had ended" + (last.empty() ? std::string() : ", its last line: \"" + last + "\"");
    }
    return Figures{};
  }

  bool Prepare() {
    std::error_code error;
    fs::remove_all(m_folder, error);
    fs::create_directories(m_folder / "hud", error);
    if (error) return false;
    for (const std::string& file : m_side.files) {
      fs::copy(file, m_folder / fs::path(file).filename(), error);
      if (error) return false;
    }
    for (const char* data : {"DAT", "SND", "RES"}) {
      fs::copy(fs::path(GAME_DIR) / data, m_folder / data, fs::copy_options::recursive, error);
      if (error) return false;
    }
    // Each start finds the folder as a first start does: no best time, and
    // the archive the game builds from FILES.txt on every start.
    fs::remove(m_folder / "DAT" / "ADV.PAK", error);
    fs::remove(m_folder / "DAT" / "DAT.PAK", error);
    return true;
  }

  // Xvfb reports each display number it finds taken while it looks for a
  // free one: its output goes to a file of the run instead of ours.
  bool StartX() {
    const int saved = dup(STDERR_FILENO);
    const int log = open((m_folder / "xvfb.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) dup2(log, STDERR_FILENO);
    const bool started = m_x.Start();
    if (log >= 0) close(log);
    if (saved >= 0) {
      dup2(saved, STDERR_FILENO);
      close(saved);
    }
    return started;
  }

  void Input(const std::string& arguments) {
    std::string ignored;
    RunQuietly("DISPLAY=" + m_x.Name() + " xdotool " + arguments, ignored);
  }

  bool PlayScreenShows(const Image& shot) const {
    return WholeClientArea(shot) && testkit::ImageMatch(shot, m_panel, kPanelLeft, kClientWidth, int(kPanelLeft) + 3,
                                                        kClientWidth - 2, kPanelTop, kPanelBottom) > kPanelMatch;
  }

  bool WaitFor(Window window, double seconds, const std::function<bool(const Image&)>& seen) {
    const auto start = Clock::now();
    while (Since(start) < seconds && !g_stop && m_tree->ProgramRunning()) {
      const Image shot = m_x.Shot(window);
      if (WholeClientArea(shot) && seen(shot)) return true;
      Sleep(kShotMs);
    }
    return false;
  }

  const Side& m_side;
  fs::path m_folder, m_prefix;
  XServer m_x;
  std::unique_ptr<bench::ProcessTree> m_tree;
  d3dx::DecodedImage m_panel = testkit::GameImage(std::string(GAME_DIR) + "/DAT/interface.jpg");
};

// What keeps this benchmark from running, or nothing.
std::string Missing(const std::string& native, const std::string& windows) {
  if (native.empty()) return "the native program is not in this build";
  if (std::string(WINDOWS_GAME_DIR).empty() || !fs::exists(windows)) return "no Windows build in this build folder";
  if (!OnPath("wine") || !OnPath("wineserver")) return "Wine is not installed";
  if (!OnPath("Xvfb") || !OnPath("xdotool")) return "Xvfb or xdotool is not installed";
  return "";
}

std::string Goal(const char* relation, double goal) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %.1f", relation, goal);
  return text;
}

void PrintSpread(const char* what, const std::vector<double>& values, const char* unit, int decimals) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  std::printf("%s%.*f%s (spread %.*f-%.*f)", what, decimals, Median(values), unit, decimals, *low, decimals, *high);
}

}  // namespace

int main() {
  const std::string native = testkit::GameProgram("veltramos");
  const std::string windowsDir = WINDOWS_GAME_DIR;
  const std::string windows = windowsDir + "/veltramos.exe";
  const auto benchmarkStart = Clock::now();
  const std::string missing = Missing(native, windows);
  if (!missing.empty()) {
    std::printf("native/wine comparison skipped: %s\n", missing.c_str());
    return 0;
  }
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, [](int) { g_stop = 1; });

  const fs::path scratch = fs::temp_directory_path() / ("veltramos_bench_wine_" + std::to_string(getpid()));
  struct Scratch {
    fs::path path;
    ~Scratch() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } removed{scratch};
  std::error_code error;
  fs::create_directories(scratch, error);
  if (error) {
    std::printf("native/wine comparison failed: could not make %s\n", scratch.c_str());
    return 1;
  }
  const fs::path prefix = scratch / "wine-prefix";
  std::string output;
  const auto prefixStart = Clock::now();
  if (!RunQuietly(Quoted(WINE_PREFIX_SCRIPT) + " " + Quoted(prefix.string()), output)) {
    std::printf("native/wine comparison failed: the Wine prefix could not be made: %s", output.c_str());
    return 1;
  }
  std::printf(
      "Wine prefix made in %.1f s; both sides run without a sound device (the Windows build's audio DLLs "
      "have none)\n",
      Since(prefixStart));

  const Side sides[2] = {
      {"native", {native}, false},
      {"wine", {windows, windowsDir + "/OpenAL32.dll", windowsDir + "/vorbisfile.dll"}, true},
  };
  std::vector<Figures> runs[2];
  int sidesRun = 0;
  const auto runSide = [&](int which) {
    const Side& side = sides[which];
    const int round = sidesRun++ / 2;
    std::string why = g_stop ? "stopped" : "the benchmark's time was used up";
    const auto start = Clock::now();
    const Figures figures =
        g_stop || Since(benchmarkStart) > kMostSeconds
            ? Figures{}
            : SideRun(side, scratch / (std::string(side.name) + "_" + std::to_string(round)), prefix).Measure(why);
    if (g_stop) why = "stopped";
    if (!figures.ok())
      std::printf("round %d, %s: failed: %s\n", round + 1, side.name, why.c_str());
    else
      std::printf(
          "round %d, %s: start-up %.3f s, %.0f fps (%d samples), anonymous memory %.1f MB in %d process%s (%.0f s)\n",
          round + 1, side.name, figures.startup, figures.fps, figures.samples, figures.memoryKb / 1024.0,
          figures.processes, figures.processes == 1 ? "" : "es", Since(start));
    std::fflush(stdout);
    runs[which].push_back(figures);
    return figures.ok() ? figures.fps : 0.0;
  };
  // The Windows build is the reference: each ratio is native / wine.
  const bench::RatioRounds fps = bench::Interleave(
      kRounds, [&] { return runSide(1); }, [&] { return runSide(0); });
  bench::RatioRounds startup, memory;
  std::vector<double> values[2][3];
  for (int i = 0; i < kRounds; ++i) {
    const Figures& own = runs[0][size_t(i)];
    const Figures& wine = runs[1][size_t(i)];
    if (!own.ok() || !wine.ok()) {
      startup.Fail();
      memory.Fail();
      continue;
    }
    startup.Add(own.startup / wine.startup);
    memory.Add(own.memoryKb / wine.memoryKb);
    for (int which = 0; which < 2; ++which) {
      const Figures& f = which == 0 ? own : wine;
      values[which][0].push_back(f.startup);
      values[which][1].push_back(f.fps);
      values[which][2].push_back(f.memoryKb / 1024.0);
    }
  }
  for (int which = 0; which < 2 && !values[which][0].empty(); ++which) {
    std::printf("%s, median of %zu runs: ", sides[which].name, values[which][0].size());
    PrintSpread("start-up ", values[which][0], " s", 3);
    PrintSpread(", ", values[which][1], " fps in a run", 0);
    PrintSpread(", anonymous memory after 30 s of play ", values[which][2], " MB", 1);
    std::printf("\n");
  }
  bool ok = bench::PrintRatio("native/wine fps", fps, Goal(">=", kFpsGoal));
  ok = bench::PrintRatio("native/wine start-up", startup, Goal("<=", kStartupGoal)) && ok;
  ok = bench::PrintRatio("native/wine memory", memory, Goal("<=", kMemoryGoal)) && ok;
  return ok && !g_stop ? 0 : 1;
}
