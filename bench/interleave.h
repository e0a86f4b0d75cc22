#pragma once
// A measurement taken in turns with its floor inside one benchmark: each
// round times the floor and ours one after the other (which goes first
// alternates), so that both meet the same state of a shared machine; the
// ratio is of the medians, which a stray slow run does not move.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bx::bench {

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class Interleaved {
 public:
  // floor_name names the floor in the counters ("floor_ms", "vs_floor"
  // unless given).
  explicit Interleaved(benchmark::State& state, std::string floor_name = "floor")
      : state_(state), name_(std::move(floor_name)) {}
  ~Interleaved() {
    if (ours_.empty() || floor_.empty()) return;
    double f = median(floor_), o = median(ours_);
    state_.counters[name_ + "_ms"] = f;
    state_.counters["ms"] = o;
    if (f > 0) state_.counters["vs_" + name_] = o / f;
  }
  Interleaved(const Interleaved&) = delete;
  Interleaved& operator=(const Interleaved&) = delete;

  // Whether this round times the floor first.
  bool floor_first() const { return ours_.size() % 2 == 0; }
  void floor_ms(double ms) { floor_.push_back(ms); }
  // Ours, also the benchmark's own time for the round.
  void ours_ms(double ms) {
    ours_.push_back(ms);
    state_.SetIterationTime(ms / 1000);
  }

 private:
  benchmark::State& state_;
  std::string name_;
  std::vector<double> floor_, ours_;
};

}  // namespace bx::bench
