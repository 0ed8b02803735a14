// What the machine gives a program that does nothing: the bare window
// reference (bench_bare_window, run as its own process so that its start-up
// and memory are its own).
#pragma once
#include <cstdio>

#include "process_figures.h"

namespace bench {

// A bare SDL2 + OpenGL 640x480 window, as bench_bare_window measured it.
struct BareWindow {
  double startupMs = -1;    // process start to the first frame swapped
  double frameUs = -1;      // median glClear + swap
  double anonymousKb = -1;  // anonymous memory after one frame
  bool ok() const { return startupMs > 0 && frameUs > 0 && anonymousKb > 0; }
};

// Runs the reference program (its path built in as BARE_WINDOW_PROGRAM) on
// this display and reads its three figures; not ok() when it failed.
inline BareWindow MeasureBareWindow() {
  BareWindow bare;
  FILE* out = popen("'" BARE_WINDOW_PROGRAM "'", "r");
  if (!out) return bare;
  char line[256];
  while (std::fgets(line, sizeof line, out)) {
    double value = 0;
    if (std::sscanf(line, "bare window start-up: %lf", &value) == 1) bare.startupMs = value;
    if (std::sscanf(line, "bare frame: %lf", &value) == 1) bare.frameUs = value;
    if (std::sscanf(line, "bare window anonymous memory: %lf", &value) == 1) bare.anonymousKb = value;
  }
  if (pclose(out) != 0) return BareWindow{};
  return bare;
}

}  // namespace bench
