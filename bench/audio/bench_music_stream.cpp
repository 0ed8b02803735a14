// Streams an Ogg track for a minute (or the seconds given) while the main
// thread spins without sleeping, as the game's loop does, and reports:
//  - underruns: gaps in what OpenAL Soft's wave back end really played,
//    where the source ran dry before the streaming thread refilled it;
//  - the streaming thread's CPU time as a share of one core, in rounds of
//    the same length (consecutive stretches of the one stream; the goal is
//    a fixed share, there is no reference to alternate with).
// Goal: 0 underruns, at most 2 % of a core.
#include "Sound.h"
#include "audio_files.h"
#include "rounds.h"

#include <mmsystem.h>
#include <windows.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

constexpr double kToneHz = 523.25;
constexpr double kGapSeconds = 0.005;  // this much silence inside the tone is a gap
constexpr float kSilence = 0.002f;
constexpr double kCoreShareGoal = 0.02;  // of one core
constexpr int kRounds = 5;

std::set<int> Threads() {
  std::set<int> ids;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* entry = readdir(dir))
      if (entry->d_name[0] != '.') ids.insert(std::atoi(entry->d_name));
    closedir(dir);
  }
  return ids;
}

// The CPU time of one thread, in seconds: from the scheduler's account in
// nanoseconds where the kernel keeps one, else user plus system ticks.
double ThreadCpu(int tid) {
  std::ifstream schedstat("/proc/self/task/" + std::to_string(tid) + "/schedstat");
  unsigned long long nanoseconds = 0;
  if (schedstat >> nanoseconds) return double(nanoseconds) / 1e9;
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t close = text.rfind(')');
  if (close == std::string::npos) return 0.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) {
      stime = std::stoull(field);
      break;
    }
  }
  return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Runs of silence inside the played tone.
int CountGaps(const testkit::Capture& capture, double from, double to) {
  int gaps = 0;
  size_t run = 0;
  const size_t gap = size_t(kGapSeconds * capture.rate);
  const size_t end = std::min(capture.samples.size(), size_t(to * capture.rate));
  for (size_t i = size_t(from * capture.rate); i < end; ++i) {
    if (std::fabs(capture.samples[i]) < kSilence) {
      if (++run == gap) ++gaps;
    } else {
      run = 0;
    }
  }
  return gaps;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
  const std::string capturePath = testkit::TempPath("capture.wav");
  const std::string conf = testkit::TempPath("alsoft.conf");
  std::ofstream(conf) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=44100\n"
                      << "[wave]\nfile=" << capturePath << "\n";
  setenv("ALSOFT_CONF", conf.c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);

  // A steady tone a little longer than the run, so the end of the file is
  // not mistaken for a gap. The tone's zero crossings are far shorter than a gap.
  const std::string track = testkit::TempPath("bench.ogg");
  testkit::WriteOgg(track, testkit::Tones({{kToneHz, seconds + 3.0}}, 44100), 44100);

  if (!SoundInit()) {
    std::fprintf(stderr, "no output device\n");
    return 1;
  }
  MusicLoad(track.c_str());
  const std::set<int> before = Threads();
  const DWORD playAt = timeGetTime();
  MusicPlay();
  std::set<int> streaming;
  for (int id : Threads())
    if (!before.count(id)) streaming.insert(id);
  const auto streamingCpu = [&] {
    double cpu = 0.0;
    for (int id : streaming) cpu += ThreadCpu(id);
    return cpu;
  };
  const double cpuStart = streamingCpu();

  // The game's loop: never sleeps. Each round is one stretch of the run.
  bench::RatioRounds rounds;
  volatile unsigned long long spins = 0;
  double cpuBefore = cpuStart;
  for (int round = 0; round < kRounds; ++round) {
    const DWORD roundStart = timeGetTime();
    const DWORD end = playAt + DWORD(seconds * 1000.0 * (round + 1) / kRounds);
    while (timeGetTime() < end) ++spins;
    const double cpu = streamingCpu();
    rounds.Add((cpu - cpuBefore) / ((timeGetTime() - roundStart) / 1000.0) / kCoreShareGoal);
    cpuBefore = cpu;
  }

  const double cpuEnd = streamingCpu();
  const double wall = (timeGetTime() - playAt) / 1000.0;
  MusicStop();
  SoundRelease();

  testkit::Capture capture = testkit::Capture::Read(capturePath);
  const double onset = capture.Onset(0.0);
  // The capture lags our clock a little: count from the track's onset on.
  const int gaps = onset < 0 ? -1 : CountGaps(capture, onset + 0.01, onset + wall - 0.05);
  std::printf("music stream: %.1f s played under a spinning main thread (%zu streaming thread%s)\n", wall,
              streaming.size(), streaming.size() == 1 ? "" : "s");
  std::printf("underruns: %d (goal 0)\n", gaps);
  const double share = (cpuEnd - cpuStart) / wall;
  std::printf("streaming thread CPU: %.3f %% of one core\n", 100.0 * share);
  char goal[160];
  std::snprintf(goal, sizeof goal, "<= 1, with 0 underruns in %.0f s while the main thread spins; %d underruns",
                seconds, gaps);
  bench::PrintRatio("music thread CPU / 2 % of a core", rounds, goal);
  return 0;
}
