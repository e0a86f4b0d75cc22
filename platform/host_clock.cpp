#include "platform/host_clock.h"

#include <time.h>

#include <chrono>

namespace bx {

int64_t steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t coarse_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t local_wall_ms() {
  using namespace std::chrono;
  int64_t ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  time_t secs = static_cast<time_t>(ms / 1000);
  tm local{};
  localtime_r(&secs, &local);
  return ms + static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

}  // namespace bx
