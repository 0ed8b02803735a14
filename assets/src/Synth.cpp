/*
 * Turns a text score into normalised stereo samples. ReadScore parses the file into voices holding
 * raw tokens; RenderScore then unrolls each voice's repeats with Expand, walks the tokens with a
 * running position counted in sixteenths, and has PlayNote add each sound to one shared Mix. Echo,
 * level and the closing fade are applied only after every voice is in the mix, because the level
 * depends on the loudest sample of the whole. Errors in a score are thrown as std::runtime_error
 * with the path in the message.
 */
#include "Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

constexpr double kTwoPi = 2 * M_PI;
// RenderScore scales the loudest sample of either channel to this value.
constexpr double kPeak = 0.89;  // normalised peak, a little under full scale

// Smooths the jump of a saw or pulse wave to cut aliasing. t is the phase in 0..1 and dt the phase
// step of one sample; only the samples within one step of the wrap are changed. The correction
// runs from -1 at t = 0 up to 0 at t = dt, and from 0 up to 1 just before the wrap. At t = dt / 2
// it is 0.5 + 0.5 - 0.25 - 1 = -0.25.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

// The phase is counted in cycles and kept in 0..1. Each wave method returns the value at the
// current phase and then steps on by one sample, so it must be called exactly once per sample for
// the pitch to be right.
struct Osc {
  double phase = 0;
  double saw(double f) {
    // At phase 0 the raw saw is -1 and the correction is -1, so v is 0, halfway through the jump.
    double dt = f / kSampleRate, v = 2 * phase - 1 - PolyBlep(phase, dt);
    advance(dt);
    return v;
  }
  double pulse(double f, double duty) {
    double dt = f / kSampleRate;
    // A pulse has two edges: the rise at phase 0 and the fall at duty. The fmod shifts the phase
    // so that the fall sits at 0 for PolyBlep; with duty 0.3 and phase 0.3 it gives fmod(1.0, 1.0)
    // = 0.
    double v = (phase < duty ? 1 : -1) + PolyBlep(phase, dt) - PolyBlep(std::fmod(phase + 1 - duty, 1.0), dt);
    advance(dt);
    return v;
  }
  double tri(double f) {
    // Rises from -1 to 1 in the first half cycle and falls back in the second. It has corners but
    // no jumps, so it goes without PolyBlep.
    double v = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    advance(f / kSampleRate);
    return v;
  }
  double sine(double f) {
    double v = std::sin(kTwoPi * phase);
    advance(f / kSampleRate);
    return v;
  }
  void advance(double dt) {
    phase += dt;
    phase -= std::floor(phase);
  }
};

// One-pole filter: y moves a fraction k of the way to each input. For a positive cutoff k stays
// between 0 and 1, so y can't overshoot. The state carries over from call to call, so every signal
// needs its own filter. Subtracting the result from the input leaves the high part, which is how
// the drums use it.
struct Lowpass {
  double y = 0;
  double run(double x, double cutoff) {
    double k = 1 - std::exp(-kTwoPi * cutoff / kSampleRate);
    y += (x - y) * k;
    return y;
  }
};

// Attack, decay, sustain level, release; time t in seconds, note held for hold.
double Adsr(double t, double hold, double a, double d, double s, double r) {
  // Linear attack to 1 in a seconds, then a linear fall to s over d seconds, then flat.
  auto level = [&](double u) {
    if (u < a) return u / a;
    if (u < a + d) return 1 - (1 - s) * (u - a) / d;
    return s;
  };
  if (t < hold) return level(t);
  // The release starts from the level reached when the hold ended, not from s, so short notes
  // don't jump. With a = 0.01 and hold = 0.005 the level is 0.5 and fades from there.
  double rel = (t - hold) / r;
  return rel >= 1 ? 0 : level(hold) * (1 - rel);
}

struct Spec {
  double tail;  // seconds past the hold that the instrument rings
};

// For the instruments shaped by Adsr the tail must be at least as long as the release passed in
// PlayNote, or the note is cut while still sounding: Lead has 0.15 s for a release of 0.12 s, Pad
// 0.7 s for 0.6 s.
double Tail(Instrument i) {
  switch (i) {
    case Instrument::Bell:
      return 1.6;
    case Instrument::Pluck:
      return 0.5;
    case Instrument::Pad:
      return 0.7;
    case Instrument::Lead:
      return 0.15;
    case Instrument::Flute:
      return 0.25;
    case Instrument::Bass:
      return 0.08;
    default:
      return 0;
  }
}

double DrumLength(Instrument i) {
  switch (i) {
    case Instrument::Kick:
      return 0.4;
    case Instrument::Snare:
      return 0.3;
    case Instrument::Hat:
      return 0.07;
    case Instrument::OpenHat:
      return 0.35;
    default:
      return 0.05;
  }
}

// Relies on the order of the enum: the drums must stay together at its end, with Kick the first of
// them.
bool IsDrum(Instrument i) { return i >= Instrument::Kick; }

}  // namespace

// Equal temperament with note 69 at 440 Hz; 12 notes up doubles it, so 81 gives 880 Hz.
double NoteFrequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

void PlayNote(Mix& mix, Instrument inst, double start, double freq, double hold, double volume, double pan,
              unsigned seed) {
  const double length = IsDrum(inst) ? DrumLength(inst) : hold + Tail(inst);
  const size_t first = size_t(std::llround(start * kSampleRate));
  const size_t count = size_t(length * kSampleRate);
  // Constant-power panning: the squares of the two gains add up to volume squared. In the centre
  // each side gets about 0.707 of the volume. pan must lie in -1..1, as a root would otherwise get
  // a negative argument.
  const double gl = volume * std::sqrt(0.5 * (1 - pan)), gr = volume * std::sqrt(0.5 * (1 + pan));
  Osc o1, o2, o3, mod;
  // The oscillators start at different phases so that stacked waves don't all jump on the same
  // sample.
  o2.phase = 0.33;
  o3.phase = 0.66;
  Lowpass lp, lp2, hp;
  Noise noise(seed);
  for (size_t n = 0; n < count; ++n) {
    const double t = double(n) / kSampleRate;
    double v = 0;
    // fade the last few milliseconds so no note ends in a click
    double fadeOut = std::min(1.0, (count - n) / (0.004 * kSampleRate));
    switch (inst) {
      case Instrument::Lead: {
        // Vibrato waits 0.18 s, so quick notes stay straight. The saw runs 0.3 % sharp of the
        // pulse, which makes a slow beat, about 1.3 Hz at 440 Hz.
        double vib = 1 + (t > 0.18 ? 0.004 * std::sin(kTwoPi * 5.5 * t) : 0);
        double raw = 0.6 * o1.pulse(freq * vib, 0.3) + 0.4 * o2.saw(freq * vib * 1.003);
        v = lp.run(raw, 3200) * Adsr(t, hold, 0.01, 0.12, 0.65, 0.12);
        break;
      }
      case Instrument::Flute: {
        double vib = 1 + (t > 0.25 ? 0.005 * std::sin(kTwoPi * 5 * t) : 0);
        double f = freq * vib;
        double raw = o1.sine(f) + 0.18 * o2.sine(2 * f) + 0.06 * o3.sine(3 * f);
        // Filtered noise for the breath at the start; by 0.25 s it has dropped to a twentieth.
        double breath = lp.run(noise.next(), 2500) * 0.25 * std::exp(-t * 12);
        v = (raw + breath) * Adsr(t, hold, 0.05, 0.1, 0.85, 0.2);
        break;
      }
      case Instrument::Bell: {
        // Frequency modulation: a sine at 3.5 times the pitch bends the phase of the main one. Its
        // depth falls from 2.2 to about 0.8 after 0.2 s, so the bright strike mellows as it rings.
        double index = 2.2 * std::exp(-t * 5);
        double m = std::sin(kTwoPi * mod.phase) * index;
        mod.advance(freq * 3.5 / kSampleRate);
        v = std::sin(kTwoPi * o1.phase + m) * std::exp(-t * 3.2) + 0.3 * o2.sine(freq * 2) * std::exp(-t * 6);
        o1.advance(freq / kSampleRate);
        // A 2 ms ramp from zero keeps the strike from starting with a click.
        v *= std::min(1.0, t / 0.002);
        break;
      }
      case Instrument::Pluck: {
        // The filter closes from 4800 Hz towards 600 Hz, so the tone dulls as it dies away.
        double cutoff = 600 + 4200 * std::exp(-t * 9);
        v = lp.run(o1.saw(freq) + 0.5 * o2.pulse(freq, 0.5), cutoff) * std::exp(-t * 4.5) * std::min(1.0, t / 0.002);
        break;
      }
      case Instrument::Bass: {
        double raw = o1.tri(freq) + 0.35 * o2.pulse(freq, 0.5);
        v = lp.run(raw, 900) * Adsr(t, hold, 0.004, 0.12, 0.7, 0.06);
        break;
      }
      case Instrument::Pad: {
        // Three saws, the outer two 0.6 % flat and sharp, beat against each other for a wide
        // sound.
        double raw = o1.saw(freq * 0.994) + o2.saw(freq) + o3.saw(freq * 1.006);
        v = lp2.run(lp.run(raw, 1500), 2200) * 0.45 * Adsr(t, hold, 0.25, 0.3, 0.8, 0.6);
        break;
      }
      case Instrument::Kick: {
        // The pitch drops from 165 Hz towards 45 Hz, which gives the thump; the noise term is only
        // a click of a few milliseconds.
        double f = 45 + 120 * std::exp(-t * 28);
        v = o1.sine(f) * std::exp(-t * 8) + 0.3 * noise.next() * std::exp(-t * 300);
        break;
      }
      case Instrument::Snare: {
        double x = noise.next();
        double high = x - lp.run(x, 1800);
        v = 0.7 * high * std::exp(-t * 16) + 0.5 * o1.sine(190 - 40 * t) * std::exp(-t * 30);
        break;
      }
      case Instrument::Hat:
      case Instrument::OpenHat: {
        double x = noise.next();
        // Two high-pass steps in a row, each the input less its low part. Closed and open hat
        // differ only in decay rate and in DrumLength.
        double high = x - lp.run(x, 7000);
        high = high - lp2.run(high, 5000);
        v = 0.9 * high * std::exp(-t * (inst == Instrument::Hat ? 65 : 11));
        break;
      }
      case Instrument::Tick:
      case Instrument::Tock: {
        double f = inst == Instrument::Tick ? 2600 : 1750;
        double x = noise.next();
        v = o1.sine(f) * std::exp(-t * 110) + 0.4 * (x - lp.run(x, 4000)) * std::exp(-t * 260);
        break;
      }
    }
    v *= fadeOut;
    // Mix::add deals with frames past the end, so a ringing note needs no check here.
    mix.add(first + n, float(v * gl), float(v * gr));
  }
}

namespace {

const std::map<std::string, Instrument> kInstruments = {
    {"lead", Instrument::Lead},       {"flute", Instrument::Flute}, {"bell", Instrument::Bell},
    {"pluck", Instrument::Pluck},     {"bass", Instrument::Bass},   {"pad", Instrument::Pad},
    {"kick", Instrument::Kick},       {"snare", Instrument::Snare}, {"hat", Instrument::Hat},
    {"openhat", Instrument::OpenHat}, {"tick", Instrument::Tick},   {"tock", Instrument::Tock}};

// One voice line with all the note tokens that follow it, still holding repeats and bar marks.
struct Voice {
  Instrument inst;
  double volume, pan;
  std::vector<std::string> tokens;
};

// beats starts at 0 so that a score which never sets it is rejected. tail is in seconds and counts
// only for a score that doesn't loop; an echo of 0 turns the echo off.
struct Score {
  double tempo = 120, beats = 0, tail = 3, echo = 0;
  bool loop = false;
  std::vector<Voice> voices;
};

// Unrolls "( ... )N" by recursion. The index i is shared with the inner call, which returns just
// after taking the ")N", so the caller finds the count in in[i - 1]. "( c4 d4 )2" becomes c4 d4 c4
// d4. Bar marks "|" are dropped and have no effect on timing.
std::vector<std::string> Expand(const std::vector<std::string>& in, size_t& i, const std::string& where) {
  std::vector<std::string> out;
  while (i < in.size()) {
    const std::string& t = in[i++];
    if (t == "(") {
      std::vector<std::string> body = Expand(in, i, where);
      if (i == 0 || i > in.size() || in[i - 1].empty() || in[i - 1][0] != ')')
        throw std::runtime_error(where + ": unclosed '('");
      // A bare ")" gives atoi an empty string, hence 0, and is rejected below.
      int times = std::atoi(in[i - 1].c_str() + 1);
      if (times < 1) throw std::runtime_error(where + ": ')N' needs a count");
      for (int k = 0; k < times; ++k) out.insert(out.end(), body.begin(), body.end());
    } else if (t[0] == ')') {
      return out;
    } else if (t != "|") {
      out.push_back(t);
    }
  }
  return out;
}

// Gives the MIDI number of a note name: "c4" is 12 * 5 + 0 = 60 and "a4" is 69. A 'b' after the
// letter is a flat, so "bb3" is b3 lowered to 58.
int ParsePitch(const std::string& s, const std::string& where) {
  static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  if (s.size() < 2 || s[0] < 'a' || s[0] > 'g') throw std::runtime_error(where + ": bad note " + s);
  int semi = base[s[0] - 'a'];
  size_t i = 1;
  if (s[i] == '#')
    semi++, i++;
  else if (s[i] == 'b' && i + 1 < s.size())
    semi--, i++;
  if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
    throw std::runtime_error(where + ": bad note " + s);
  return 12 * (std::atoi(s.c_str() + i) + 1) + semi;
}

Score ReadScore(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  Score score;
  std::string line;
  while (std::getline(in, line)) {
    // '#' after a note letter is a sharp; at the start or after a blank it begins a comment
    for (size_t i = 0; i < line.size(); ++i)
      if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
        line.erase(i);
        break;
      }
    std::istringstream words(line);
    std::string w;
    // Lines that are blank or held just a comment end here.
    if (!(words >> w)) continue;
    if (w == "tempo")
      words >> score.tempo;
    else if (w == "beats")
      words >> score.beats;
    else if (w == "tail")
      words >> score.tail;
    else if (w == "echo")
      words >> score.echo;
    else if (w == "loop")
      score.loop = true;
    else if (w == "once")
      score.loop = false;
    else if (w == "voice") {
      std::string name;
      Voice v;
      words >> name >> v.volume >> v.pan;
      auto it = kInstruments.find(name);
      if (it == kInstruments.end() || !words) throw std::runtime_error(path + ": bad voice line: " + line);
      v.inst = it->second;
      score.voices.push_back(v);
    } else {
      // A line whose first word is no keyword holds notes, and they go to the latest voice, so one
      // voice can spread over many lines.
      if (score.voices.empty()) throw std::runtime_error(path + ": notes before the first voice");
      auto& tokens = score.voices.back().tokens;
      do {
        // split "(" and ")N" off the notes they touch
        while (!w.empty() && w[0] == '(') tokens.push_back("("), w.erase(0, 1);
        size_t close = w.find(')');
        if (close != std::string::npos && close > 0) {
          // "(c4:2" was split into "(" and "c4:2" above; here "e4)3" becomes "e4" and ")3".
          tokens.push_back(w.substr(0, close));
          w.erase(0, close);
        }
        if (!w.empty()) tokens.push_back(w);
      } while (words >> w);
    }
  }
  if (score.beats <= 0 || score.tempo <= 0) throw std::runtime_error(path + ": needs tempo and beats");
  return score;
}

}  // namespace

PcmBuffer RenderScore(const std::string& path) {
  const Score score = ReadScore(path);
  // The time grid in seconds: a tempo of 120 gives 0.125 s per sixteenth, four to a beat.
  const double sixteenth = 60.0 / score.tempo / 4;
  const double length = score.beats * 4 * sixteenth;
  const size_t frames =
      size_t(std::llround(length * kSampleRate)) + (score.loop ? 0 : size_t(score.tail * kSampleRate));
  // A loop gets no extra frames for the tail, since ringing notes wrap round to its start.
  Mix mix(frames, score.loop);
  unsigned seed = 1;
  for (size_t vi = 0; vi < score.voices.size(); ++vi) {
    const Voice& v = score.voices[vi];
    const std::string where = path + " voice " + std::to_string(vi + 1);
    size_t at = 0;
    std::vector<std::string> notes = Expand(v.tokens, at, where);
    // The length after ':' stays in force until another is given: in "c4:2 d4" both notes last two
    // sixteenths. Without any, a note lasts one beat.
    double pos = 0, dur = 4;
    for (const std::string& tok : notes) {
      std::string name = tok;
      size_t colon = tok.find(':');
      if (colon != std::string::npos) {
        dur = std::atof(tok.c_str() + colon + 1);
        name = tok.substr(0, colon);
        if (dur <= 0) throw std::runtime_error(where + ": bad length in " + tok);
      }
      if (name != "r") {
        // Notes are held for 92 % of their length, so repeated notes stay apart.
        double hold = dur * sixteenth * 0.92;
        if (IsDrum(v.inst)) {
          // The seed goes up with each sound, so noises differ from one another, yet every run
          // renders the same result. For a drum voice any token other than "r" is a hit.
          PlayNote(mix, v.inst, pos * sixteenth, 0, hold, v.volume, v.pan, seed++);
        } else {
          std::istringstream chord(name);
          std::string pitch;
          // Notes joined by '+', as in "c4+e4+g4", start together as a chord.
          while (std::getline(chord, pitch, '+'))
            PlayNote(mix, v.inst, pos * sixteenth, NoteFrequency(ParsePitch(pitch, where)), hold, v.volume, v.pan,
                     seed++);
        }
      }
      // Rests move the position on too.
      pos += dur;
    }
    // A looping voice must fill the length exactly, or it would drift against the others at the
    // seam; a one-shot voice may end early but not late. The small margin absorbs rounding in
    // fractional lengths.
    if (score.loop ? std::fabs(pos - score.beats * 4) > 1e-9 : pos > score.beats * 4 + 1e-9)
      throw std::runtime_error(where + ": lasts " + std::to_string(pos / 4) + " beats, not " +
                               std::to_string(score.beats));
  }
  // A ping-pong echo; a loop runs it twice round so its state at the seam is the steady one.
  if (score.echo > 0) {
    // Three sixteenths, or 0.375 s at a tempo of 120.
    const size_t delay = size_t(3 * sixteenth * kSampleRate);
    std::vector<float> dl(delay), dr(delay);
    size_t k = 0;
    const int rounds = score.loop ? 2 : 1;
    // The dry signal is copied because the mix is overwritten below while the echo must be fed
    // from the dry sound alone.
    const std::vector<float> dryL = mix.left, dryR = mix.right;
    for (int round = 0; round < rounds; ++round)
      for (size_t n = 0; n < frames; ++n, k = (k + 1) % delay) {
        float el = dl[k], er = dr[k];
        // Each line is fed from the opposite channel and the opposite echo, so repeats swap sides
        // and shrink to 45 % each time.
        dl[k] = float(dryR[n] * score.echo + er * 0.45);
        dr[k] = float(dryL[n] * score.echo + el * 0.45);
        // In a loop the first round only fills the delay lines; only the last round writes to the
        // mix.
        if (round == rounds - 1) {
          mix.left[n] = dryL[n] + el;
          mix.right[n] = dryR[n] + er;
        }
      }
  }
  // Starts just above zero so that a silent score doesn't divide by zero.
  float peak = 1e-6f;
  for (size_t n = 0; n < frames; ++n) peak = std::max({peak, std::fabs(mix.left[n]), std::fabs(mix.right[n])});
  PcmBuffer out;
  out.channels = 2;
  out.samples.resize(frames * 2);
  const double gain = kPeak / peak;
  for (size_t n = 0; n < frames; ++n) {
    double fade = 1;
    // A one-shot score fades out over its last half second. A loop must not, as the dip would be
    // heard at every seam.
    if (!score.loop && n + size_t(0.5 * kSampleRate) > frames) fade = double(frames - n) / (0.5 * kSampleRate);
    out.samples[n * 2] = float(mix.left[n] * gain * fade);
    out.samples[n * 2 + 1] = float(mix.right[n] * gain * fade);
  }
  return out;
}
