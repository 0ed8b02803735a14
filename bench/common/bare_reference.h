// The bare reference (bench_bare_window, its path built in as
// BARE_WINDOW_PROGRAM) run as its own process, so that its frames, start-up
// and memory are its own and nothing of the benchmark's.
#pragma once
#include <cstdio>
#include <string>

#include "child_process.h"

namespace bench {

// The bare window kept open beside the game, running frames on command, so
// that its rounds can alternate with the game's in one run.
class BareFrames {
 public:
  // Opens the bare window at X, Y on this display; false when it failed.
  bool Open(int x, int y) {
    std::string line;
    return m_child.Start({BARE_WINDOW_PROGRAM, "frames", std::to_string(x), std::to_string(y)}) && m_child.Hear(line) &&
           line == "ready";
  }

  // The median microseconds of `frames` frames, from the start of one to the
  // start of the next (one more, untimed, before them, as the game's side
  // has), or -1 when the reference failed.
  double Run(int frames) {
    std::string line;
    double micros = -1;
    int counted = 0;
    if (!m_child.Tell("1") || !m_child.Hear(line)) return -1.0;
    if (!m_child.Tell(std::to_string(frames)) || !m_child.Hear(line)) return -1.0;
    if (std::sscanf(line.c_str(), "frames %d: %lf us", &counted, &micros) != 2 || counted != frames) return -1.0;
    return micros;
  }

  void Close() {
    m_child.Tell("quit");
    m_child.Finish(10.0);
  }

 private:
  ChildProcess m_child;
};

}  // namespace bench
