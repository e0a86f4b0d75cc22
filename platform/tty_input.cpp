#include "platform/tty_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "platform/host_clock.h"
#include "platform/tty_signals.h"

namespace bx {

std::optional<DecodedInput> TtyInput::next() {
  while (!bytes_.empty()) {
    bool timed_out = steady_ms() - last_byte_ms_ >= input_delay_ms(bytes_);
    DecodedInput d = decode_input(bytes_, timed_out);
    if (d.kind == DecodedInput::kIncomplete) return std::nullopt;
    bytes_.erase(0, d.used);
    if (d.kind == DecodedInput::kKey || d.kind == DecodedInput::kMouse) return d;
  }
  return std::nullopt;
}

int TtyInput::ended() const {
  if (int sig = tty::exit_signal()) return 128 + sig;
  return hung_up_ ? 128 + SIGHUP : 0;
}

void TtyInput::read_now() {
  char buf[4096];
  ssize_t n = read(fd_, buf, sizeof buf);
  if (n > 0) {
    bytes_.append(buf, static_cast<size_t>(n));
    last_byte_ms_ = steady_ms();
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input or an error: the terminal has gone away.
  hung_up_ = true;
}

bool TtyInput::wait_turn(int64_t deadline) {
  int64_t now = steady_ms();
  int64_t wait = deadline < 0 ? -1 : std::max<int64_t>(0, deadline - now);
  if (!bytes_.empty()) {
    int64_t settle = std::max<int64_t>(0, last_byte_ms_ + input_delay_ms(bytes_) - now);
    wait = wait < 0 ? settle : std::min(wait, settle);
  }
  pollfd fds[2] = {{fd_, POLLIN, 0}, {tty::wake_fd(), POLLIN, 0}};
  int r = poll(fds, fds[1].fd >= 0 ? 2 : 1, static_cast<int>(wait));
  if (r < 0 && errno != EINTR) hung_up_ = true;
  if (r > 0 && (fds[1].revents & POLLIN)) tty::clear_wakeups();
  if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    read_now();
    return true;
  }
  return !(r == 0 && deadline >= 0 && steady_ms() >= deadline);
}

std::string TtyInput::take_all() {
  std::string s;
  s.swap(bytes_);
  return s;
}

}  // namespace bx
