// A small synthesiser: a few instruments, a text score format and a mixer
// whose loops wrap around so that they join without a seam.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "AudioFiles.h"

enum class Instrument { Lead, Flute, Bell, Pluck, Bass, Pad, Kick, Snare, Hat, OpenHat, Tick, Tock };

// A stereo mix of a fixed length; with wrap set, what sounds past the end
// continues from the start (a loop), else it is cut.
struct Mix {
  std::vector<float> left, right;
  bool wrap = false;
  explicit Mix(size_t frames, bool wrapAround = false) : left(frames), right(frames), wrap(wrapAround) {}
  void add(size_t frame, float l, float r) {
    if (frame >= left.size()) {
      if (!wrap) return;
      frame %= left.size();
    }
    left[frame] += l;
    right[frame] += r;
  }
};

struct Noise {
  unsigned state;
  explicit Noise(unsigned seed) : state(seed * 747796405u + 2891336453u) {}
  float next() {  // white noise in [-1, 1)
    state = state * 1664525u + 1013904223u;
    return float(int32_t(state)) / 2147483648.0f;
  }
};

// One note: starts at `start` seconds, held for `hold` seconds, at freq Hz;
// pan -1 (left) .. 1 (right). Drums ignore freq.
void PlayNote(Mix& mix, Instrument inst, double start, double freq, double hold, double volume, double pan,
              unsigned seed);

// Reads a score file (see data/music/README.txt) and renders it to stereo.
PcmBuffer RenderScore(const std::string& path);

double NoteFrequency(int midi);
