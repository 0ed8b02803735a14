// The eight sound effects, each made from a few synthesised layers, and the
// music rendered from the scores.
#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <vector>
#include <stdexcept>

#include "Audio.h"
#include "AudioFiles.h"
#include "Synth.h"

namespace {

constexpr double kTwoPi = 2 * M_PI;
// Peak levels: the sidesteps sound on every button change, so they stay soft;
// the hit and the bomb are the loudest.
constexpr double kStepPeak = 0.45, kMirevaStepPeak = 0.4, kThrowPeak = 0.6, kHitPeak = 0.85;
constexpr double kBombPeak = 0.9, kSpellPeak = 0.8, kChimePeak = 0.7;

// One mono effect: `length` seconds built by `layers`, normalised to `level`.
PcmBuffer Effect(double length, double level, const std::function<double(double t, Noise& n)>& layers) {
  PcmBuffer pcm;
  pcm.channels = 1;
  const size_t frames = size_t(length * kSampleRate);
  pcm.samples.resize(frames);
  Noise noise(7);
  for (size_t i = 0; i < frames; ++i) pcm.samples[i] = float(layers(double(i) / kSampleRate, noise));
  float peak = 1e-6f;
  for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
  const size_t fade = size_t(0.01 * kSampleRate);
  for (size_t i = 0; i < frames; ++i) {
    double f = i + fade > frames ? double(frames - i) / fade : 1.0;
    pcm.samples[i] = float(pcm.samples[i] / peak * level * f);
  }
  return pcm;
}

// Running state for a swept oscillator and a noise filter inside one effect.
struct Sweep {
  double phase = 0;
  double sine(double f) {
    phase += f / kSampleRate;
    phase -= std::floor(phase);
    return std::sin(kTwoPi * phase);
  }
};
struct Band {
  double low = 0, band = 0;  // a state-variable filter
  double run(double x, double f, double q = 0.5) {
    double k = 2 * std::sin(M_PI * std::min(f, 0.2 * kSampleRate) / kSampleRate);
    low += k * band;
    double high = x - low - q * band;
    band += k * high;
    return band;
  }
};

double Bell(double t, double f, double decay) {
  if (t < 0) return 0;
  double m = 2.0 * std::exp(-t * 6) * std::sin(kTwoPi * f * 3.5 * t);
  return std::sin(kTwoPi * f * t + m) * std::exp(-t * decay) * std::min(1.0, t / 0.002);
}

PcmBuffer Throw() {  // a blade leaves the hand: whoosh and a thin ring
  Band b;
  return Effect(0.35, kThrowPeak, [b](double t, Noise& n) mutable {
    double f = 900 + 5000 * std::min(1.0, t / 0.16);
    double whoosh = b.run(n.next(), f, 0.35) * std::sin(M_PI * std::min(1.0, t / 0.2)) * (t < 0.2 ? 1 : 0);
    double ring =
        (std::sin(kTwoPi * 2300 * t) + 0.6 * std::sin(kTwoPi * 3470 * t) + 0.4 * std::sin(kTwoPi * 5120 * t)) *
        std::exp(-t * 14) * 0.25;
    return whoosh + ring;
  });
}

PcmBuffer Step(double from, double to, double thump) {  // a quick sidestep
  Band b;
  Sweep s;
  return Effect(0.14, kStepPeak, [=](double t, Noise& n) mutable {
    double f = from + (to - from) * std::min(1.0, t / 0.09);
    double swish = b.run(n.next(), f, 0.4) * std::exp(-t * 30) * std::min(1.0, t / 0.004);
    double tap = s.sine(thump * (1 - 0.4 * std::min(1.0, t / 0.05))) * std::exp(-t * 45) * 0.6;
    return swish + tap;
  });
}

PcmBuffer Hit() {  // struck: a thump, a crunch and a falling tone
  Sweep low, tone;
  Band b;
  return Effect(0.6, kHitPeak, [=](double t, Noise& n) mutable {
    double thump = low.sine(40 + 110 * std::exp(-t * 20)) * std::exp(-t * 7);
    double crunch = b.run(n.next(), 1400, 0.7) * std::exp(-t * 16) * 1.2;
    double f = 620 * std::exp(-t * 4);
    double fall = (tone.sine(f) > 0 ? 1 : -1) * std::exp(-t * 5) * 0.22 * (t > 0.03);
    return thump + crunch + fall;
  });
}

PcmBuffer MirevaStep() {  // light heels and a small glint
  Band b;
  return Effect(0.2, kMirevaStepPeak, [b](double t, Noise& n) mutable {
    double tick = 0;
    for (double at : {0.0, 0.07}) {
      double u = t - at;
      if (u >= 0) tick += std::exp(-u * 90) * 0.8;
    }
    double heels = b.run(n.next(), 3200, 0.6) * tick;
    double glint = std::sin(kTwoPi * (1300 + 1500 * t) * t) * std::exp(-t * 30) * 0.35;
    return heels + glint;
  });
}

PcmBuffer Bomb() {  // a deep boom, rumble, and a rising shimmer
  Sweep low;
  Band rumble;
  return Effect(1.8, kBombPeak, [=](double t, Noise& n) mutable {
    double boom = low.sine(28 + 70 * std::exp(-t * 5)) * std::exp(-t * 2.6);
    double noise = rumble.run(n.next(), 300 + 1500 * std::exp(-t * 6), 0.8) * std::exp(-t * 2.2) * 1.4;
    double shimmer = 0;
    for (int k = 0; k < 6; ++k) shimmer += Bell(t - 0.08 - k * 0.06, NoteFrequency(81 + k * 4), 4) * 0.18;
    return boom + noise + shimmer;
  });
}

PcmBuffer SpellStart() {  // a clock bell and an arpeggio climbing into the spell
  return Effect(2.2, kSpellPeak, [](double t, Noise& n) {
    double gong = 0;
    const double partials[][2] = {{1, 1}, {2.76, 0.5}, {5.4, 0.25}, {8.93, 0.12}};
    for (auto& p : partials) gong += p[1] * std::sin(kTwoPi * 110 * p[0] * t) * std::exp(-t * (1.4 + p[0] * 0.5));
    gong *= std::min(1.0, t / 0.003);
    const int steps[] = {62, 65, 69, 74, 77, 81, 86, 89};
    double arp = 0;
    for (int k = 0; k < 8; ++k) arp += Bell(t - 0.05 - k * 0.055, NoteFrequency(steps[k]), 3.5) * 0.22;
    return gong * 0.8 + arp;
  });
}

PcmBuffer Chime() {  // confirm and a new stock: two bright notes
  return Effect(0.9, kChimePeak, [](double t, Noise&) {
    return Bell(t, NoteFrequency(88), 4.5) * 0.6 + Bell(t - 0.09, NoteFrequency(95), 4) * 0.5;
  });
}

}  // namespace

void MakeAudio(const std::string& dataDir, const std::string& sndDir) {
  const std::string d = sndDir + "/", m = dataDir + "/music/";
  // Each file on its own thread: the music takes most of the time.
  std::vector<std::future<void>> jobs;
  auto job = [&](std::function<void()> f) { jobs.push_back(std::async(std::launch::async, std::move(f))); };
  job([=] {
    WriteWav(d + "SE01.wav", Throw());
    WriteWav(d + "SE02.wav", Step(3200, 900, 210));
    WriteWav(d + "SE03.wav", Hit());
    WriteWav(d + "SE04.wav", MirevaStep());
    WriteWav(d + "SE05.wav", Bomb());
    WriteWav(d + "SE06.wav", Step(2400, 1100, 250));
    WriteWav(d + "SE07.wav", SpellStart());
    WriteWav(d + "SE08.wav", Chime());
  });
  job([=] { WriteWav(d + "MAIN.wav", RenderScore(m + "main.txt")); });
  job([=] { WriteWav(d + "SPELL.wav", RenderScore(m + "spell.txt")); });
  job([=] { WriteOgg(d + "TITLE.ogg", RenderScore(m + "title.txt"), "Title"); });
  job([=] { WriteOgg(d + "ENDING.ogg", RenderScore(m + "ending.txt"), "Ending"); });
  for (auto& j : jobs) j.get();  // rethrows the first failure
}
