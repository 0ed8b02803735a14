// Interleaved rounds: a benchmark measures its reference and its own side
// alternately, round after round (the order swapped every round, so neither
// side always runs on a warmer machine), and reports the median of the
// per-round ratios with their spread. A round that fails is counted and
// reported, never retried silently.
#pragma once
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

constexpr int kMinRounds = 5;

// The per-round ratios of one figure, and how many rounds failed.
struct RatioRounds {
  std::vector<double> ratios;
  int failed = 0;

  void Add(double ratio) { ratios.push_back(ratio); }
  void Fail() { ++failed; }
  double Median() const {
    std::vector<double> sorted = ratios;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    if (n == 0) return -1.0;
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
  double Min() const { return ratios.empty() ? -1.0 : *std::min_element(ratios.begin(), ratios.end()); }
  double Max() const { return ratios.empty() ? -1.0 : *std::max_element(ratios.begin(), ratios.end()); }
};

// Prints `ratio NAME: MEDIAN (spread MIN-MAX, N rounds; goal GOAL)`, with the
// failed rounds named when there were any. Returns false when no round gave a
// ratio, so that the benchmark can end with a failure.
inline bool PrintRatio(const std::string& name, const RatioRounds& rounds, const std::string& goal) {
  const int n = int(rounds.ratios.size());
  if (n == 0) {
    std::printf("ratio %s: failed (0 rounds, %d failed; goal %s)\n", name.c_str(), rounds.failed, goal.c_str());
    return false;
  }
  if (rounds.failed > 0)
    std::printf("ratio %s: %.2f (spread %.2f-%.2f, %d rounds, %d failed; goal %s)\n", name.c_str(), rounds.Median(),
                rounds.Min(), rounds.Max(), n, rounds.failed, goal.c_str());
  else
    std::printf("ratio %s: %.2f (spread %.2f-%.2f, %d rounds; goal %s)\n", name.c_str(), rounds.Median(),
                rounds.Min(), rounds.Max(), n, goal.c_str());
  return true;
}

// Runs `rounds` rounds of the reference and the measured side, alternating
// which goes first. Each side returns its figure (a time, a size), or a value
// <= 0 when it failed; a round whose either side failed is counted as failed
// and gives no ratio. The ratio of a round is measured / reference.
inline RatioRounds Interleave(int rounds, const std::function<double()>& reference,
                              const std::function<double()>& measured) {
  RatioRounds result;
  for (int round = 0; round < rounds; ++round) {
    double ref = 0, own = 0;
    if (round % 2 == 0) {
      ref = reference();
      own = measured();
    } else {
      own = measured();
      ref = reference();
    }
    if (ref > 0 && own > 0)
      result.Add(own / ref);
    else
      result.Fail();
  }
  return result;
}

}  // namespace bench
