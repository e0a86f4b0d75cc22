#include "engine/tty_keys.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "platform/tty_signals.h"

namespace bx::engine {
namespace {

int64_t steady_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TtyKeys::TtyKeys(int fd) : fd_(fd) {}

TtyKeys::~TtyKeys() {
  restore();
}

void TtyKeys::raw() {
  if (raw_ || fd_ < 0) return;
  if (tcgetattr(fd_, &normal_) != 0) return;
  termios t = normal_;
  // Output processing stays as it is: console lines end the way the
  // terminal's user knows.
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tty::install_signal_handlers();
  if (tcsetattr(fd_, TCSANOW, &t) != 0) return;
  tty::arm(fd_, normal_, t, "");
  raw_ = true;
}

void TtyKeys::restore() {
  if (!raw_) return;
  tcsetattr(fd_, TCSANOW, &normal_);
  tty::disarm();
  raw_ = false;
}

std::optional<TtyKeys::Event> TtyKeys::buffered() {
  while (!input_.empty()) {
    bool timed_out = steady_ms() - last_byte_ms_ >= input_delay_ms(input_);
    DecodedInput d = decode_input(input_, timed_out);
    if (d.kind == DecodedInput::kIncomplete) return std::nullopt;
    input_.erase(0, d.used);
    if (d.kind == DecodedInput::kKey) return Event{Event::kKey, d.pc, d.key, 0};
  }
  return std::nullopt;
}

TtyKeys::Event TtyKeys::next(int timeout_ms) {
  raw();
  struct Waiting {
    Waiting() { tty::set_waiting(true); }
    ~Waiting() { tty::set_waiting(false); }
  } waiting;
  int64_t deadline = steady_ms() + std::max(timeout_ms, 0);
  for (;;) {
    if (int sig = tty::exit_signal()) return Event{Event::kEnd, 0, 0, 128 + sig};
    if (hung_up_) return Event{Event::kEnd, 0, 0, 128 + SIGHUP};
    if (auto ev = buffered()) return *ev;
    int64_t now = steady_ms();
    int64_t wait = timeout_ms < 0 ? -1 : std::max<int64_t>(0, deadline - now);
    if (!input_.empty()) {
      int64_t settle = std::max<int64_t>(0, last_byte_ms_ + input_delay_ms(input_) - now);
      wait = wait < 0 ? settle : std::min(wait, settle);
    }
    pollfd fds[2] = {{fd_, POLLIN, 0}, {tty::wake_fd(), POLLIN, 0}};
    int r = poll(fds, fds[1].fd >= 0 ? 2 : 1, static_cast<int>(wait));
    if (r < 0 && errno != EINTR) hung_up_ = true;
    if (r > 0 && (fds[1].revents & POLLIN)) tty::clear_wakeups();
    if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
      char buf[256];
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n > 0) {
        input_.append(buf, static_cast<size_t>(n));
        last_byte_ms_ = steady_ms();
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        hung_up_ = true;
      }
      continue;
    }
    if (r == 0 && timeout_ms >= 0 && steady_ms() >= deadline) {
      if (auto ev = buffered()) return *ev;
      return {};
    }
  }
}

std::string TtyKeys::take_pending() {
  std::string s;
  s.swap(input_);
  return s;
}

}  // namespace bx::engine
