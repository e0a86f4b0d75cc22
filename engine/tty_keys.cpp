#include "engine/tty_keys.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "platform/host_clock.h"
#include "platform/tty_signals.h"

namespace bx::engine {
TtyKeys::TtyKeys(int fd) : fd_(fd), input_(fd) {}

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
  while (auto d = input_.next())
    if (d->kind == DecodedInput::kKey) return Event{Event::kKey, d->pc, d->key, 0};
  return std::nullopt;
}

TtyKeys::Event TtyKeys::next(int timeout_ms) {
  raw();
  struct Waiting {
    Waiting() { tty::set_waiting(true); }
    ~Waiting() { tty::set_waiting(false); }
  } waiting;
  int64_t deadline = timeout_ms < 0 ? -1 : steady_ms() + timeout_ms;
  for (;;) {
    if (int status = input_.ended()) return Event{Event::kEnd, 0, 0, status};
    if (auto ev = buffered()) return *ev;
    if (!input_.wait_turn(deadline)) return buffered().value_or(Event{});
  }
}

std::string TtyKeys::take_pending() {
  return input_.take_all();
}

}  // namespace bx::engine
