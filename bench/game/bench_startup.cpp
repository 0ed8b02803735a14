// Start-up: from the start of the process to the first title frame on the
// screen, against what no program of this kind can do without in the same
// run: a bare SDL2 + OpenGL window's own start to its first frame, plus
// decoding the game's 70 images alone (read from their files and decoded
// with the project's decoder). The game starts as on any start but the
// first, with the archive an earlier start built. Goal: at most 1.5 x that.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FilePAK.h"
#include "bare_reference.h"
#include "in_process_game.h"
#include "image_decode.h"

namespace {

using namespace bench;
using namespace testkit;

constexpr double kGoal = 1.5;

// Decodes every image FILES.txt lists; the count decoded.
int DecodeImages(double& seconds) {
  std::ifstream list("DAT/FILES.txt");
  std::vector<std::vector<char>> files;
  std::string name;
  while (list >> name) {
    const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
    if (ext != ".jpg" && ext != ".bmp" && ext != ".tga") continue;
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "J.tga") == 0) continue;  // the J edition's
    std::ifstream in("DAT/" + name, std::ios::binary);
    files.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  const auto start = Clock::now();
  int decoded = 0;
  for (const std::vector<char>& bytes : files) {
    d3dx::DecodedImage image;
    decoded += d3dx::decodeImage(bytes.data(), bytes.size(), image);
  }
  seconds = Seconds(start);
  return decoded;
}

}  // namespace

int main() {
  // The folder copy is not part of the game's start-up: it is taken off.
  // The folder is as any start but the first finds it: with the archive the
  // previous start built.
  const auto copyStart = Clock::now();
  const fs::path copy = EnterGameCopy("bench_startup");
  const bool archived = FilePAK::Build("DAT.PAK", "FILES.txt", "./DAT/");
  const double copying = Seconds(copyStart);
  if (!archived) {
    std::fprintf(stderr, "bench_startup: the archive of an earlier start could not be built\n");
    return 1;
  }
  const double beforeWindow = SinceProcessStart() - copying;
  const auto windowStart = Clock::now();
  if (!OpenGame()) {
    std::fprintf(stderr, "bench_startup: no window or device (is DISPLAY set?)\n");
    return 1;
  }
  const double windowAndDevice = Seconds(windowStart);
  // The first frame loads; the first frame in which the title is the mode is
  // the first title frame.
  if (!FramesUntil([] { return Scene().mode == SceneMgr::kTitle; }, 60)) {
    std::fprintf(stderr, "bench_startup: the title never came\n");
    return 1;
  }
  const double startup = SinceProcessStart() - copying;
  double decode = 0;
  const int images = DecodeImages(decode);
  CloseGame();
  LeaveGameCopy(copy);
  if (images != 70) std::fprintf(stderr, "bench_startup: %d images decoded, 70 expected\n", images);
  const BareWindow bare = MeasureBareWindow();
  if (!bare.ok()) {
    std::fprintf(stderr, "bench_startup: the bare window reference failed\n");
    return 1;
  }

  std::printf("process start to main and the folder copy taken off: %.1f ms\n", beforeWindow * 1000);
  std::printf("window and device: %.1f ms\n", windowAndDevice * 1000);
  std::printf("first frames (loading) up to the first title frame: %.1f ms\n",
              (startup - beforeWindow - windowAndDevice) * 1000);
  std::printf("process start to the first title frame: %.1f ms\n", startup * 1000);
  std::printf("decoding the %d images alone: %.1f ms\n", images, decode * 1000);
  std::printf("bare window, process start to its first frame: %.1f ms\n", bare.startupMs);
  std::printf("ratio start-up / (bare window + image decode): %.2f (goal <= %.1f)\n",
              startup * 1000 / (bare.startupMs + decode * 1000), kGoal);
  return images == 70 ? 0 : 1;
}
