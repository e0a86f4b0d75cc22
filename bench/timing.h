#pragma once
// Hand-timed benchmark loops for goals stated as a ratio to a floor measured
// in the same run: the floor's benchmark records its mean time, and each
// measured benchmark reports its mean divided by it as a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bx::bench {

inline double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Times the iterations of a loop (between start() and stop(); what lies
// outside is not counted) as the benchmark's manual time. With a floor,
// the ratio of the means is the counter `name`; without one (floor_ms is
// null), the mean is stored through mean_ms for the benchmarks after it.
class Timed {
 public:
  Timed(benchmark::State& state, const double* floor_ms, std::string name = "vs_floor",
        double* mean_ms = nullptr)
      : state_(state), floor_ms_(floor_ms), name_(std::move(name)), mean_ms_(mean_ms) {}
  ~Timed() {
    if (state_.iterations() == 0) return;
    double mean = total_ms_ / static_cast<double>(state_.iterations());
    if (mean_ms_ != nullptr) *mean_ms_ = mean;
    if (floor_ms_ != nullptr && *floor_ms_ > 0) state_.counters[name_] = mean / *floor_ms_;
  }
  Timed(const Timed&) = delete;
  Timed& operator=(const Timed&) = delete;

  void start() { start_ = std::chrono::steady_clock::now(); }
  double stop() {
    double ms = ms_since(start_);
    total_ms_ += ms;
    state_.SetIterationTime(ms / 1000);
    return ms;
  }

 private:
  benchmark::State& state_;
  const double* floor_ms_;
  std::string name_;
  double* mean_ms_;
  std::chrono::steady_clock::time_point start_;
  double total_ms_ = 0;
};

}  // namespace bx::bench
