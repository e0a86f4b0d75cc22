#pragma once
// The host's clocks in milliseconds: the monotonic one for waits and
// delays, its coarse form for checks made at every step of a loop, and the
// local wall-clock time that a terminal (or the DOS engine) shows.
#include <cstdint>

namespace bx {

int64_t steady_ms();
// The kernel's coarse monotonic clock: it moves a tick at a time (a few
// milliseconds), and reading it costs a tenth of the fine one.
int64_t coarse_ms();
// Milliseconds since 1970-01-01 00:00 local time.
int64_t local_wall_ms();

}  // namespace bx
