#include "platform/serial.h"
#include "platform/host_clock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace bx {
namespace {

constexpr int kPorts = 4;
constexpr int kBitsPerChar = 10;  // start, 8 data, stop
constexpr int kBaud = 1200;
// Letting queued text go out at close never takes longer than this, so a
// port held up (a modem that never takes data) cannot hang the program.
constexpr int64_t kMaxDrainMs = 15000;

struct Port {
  int fd = -1;
  termios saved{};
  std::string error;
};

std::array<Port, kPorts>& ports() {
  static std::array<Port, kPorts> p;
  return p;
}

Port* port_of(int port) {
  return port >= 1 && port <= kPorts ? &ports()[port - 1] : nullptr;
}

std::string name_of(int port) {
  return "COM" + std::to_string(port);
}

int fail(Port& p, int code, const std::string& why) {
  p.error = why;
  return code;
}

// Waits for what is queued to leave, within a time fit for its size.
void drain(int fd) {
  int queued = 0;
  if (ioctl(fd, TIOCOUTQ, &queued) != 0) queued = 0;
  int64_t limit = 2000 + static_cast<int64_t>(queued) * kBitsPerChar * 1000 / kBaud;
  int64_t deadline = steady_ms() + std::min(limit, kMaxDrainMs);
  for (;;) {
    if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) return;
    if (steady_ms() >= deadline) {
      tcflush(fd, TCOFLUSH);
      return;
    }
    poll(nullptr, 0, 20);
  }
}

}  // namespace

std::string serial_device(int port) {
  if (port < 1 || port > kPorts) return {};
  std::string var = "BRAXOLIN_COM" + std::to_string(port);
  if (const char* dev = std::getenv(var.c_str()); dev != nullptr && *dev != '\0') return dev;
  return "/dev/ttyS" + std::to_string(port - 1);
}

int MDMOPEN(int port) {
  Port* p = port_of(port);
  if (p == nullptr) return -1;
  if (p->fd >= 0) {
    p->error.clear();
    return 0;
  }
  std::string dev = serial_device(port);
  // Without O_NONBLOCK the open would wait for a carrier that an idle
  // modem does not give.
  int fd = open(dev.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return fail(*p, -2, "Cannot open " + name_of(port) + " (" + dev + "): " + std::strerror(errno));
  termios t{};
  if (!isatty(fd) || tcgetattr(fd, &p->saved) != 0) {
    close(fd);
    return fail(*p, -3, name_of(port) + " (" + dev + ") is not a serial port");
  }
  t = p->saved;
  cfmakeraw(&t);
  cfsetispeed(&t, B1200);
  cfsetospeed(&t, B1200);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  // CLOCAL: commands go to the modem before there is any carrier.
  t.c_cflag |= CS8 | CREAD | CLOCAL | HUPCL;
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (tcsetattr(fd, TCSANOW, &t) != 0) {
    int err = errno;
    close(fd);
    return fail(*p, -3, "Cannot set up " + name_of(port) + " (" + dev + "): " + std::strerror(err));
  }
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);  // pseudo-terminals have no modem lines
  p->fd = fd;
  p->error.clear();
  return 0;
}

int MDMSEND(int port, std::string_view text, int seconds) {
  Port* p = port_of(port);
  if (p == nullptr) return 0;
  if (p->fd < 0) return fail(*p, 0, name_of(port) + " is not open");
  p->error.clear();
  int64_t deadline = seconds < 0 ? -1 : steady_ms() + static_cast<int64_t>(seconds) * 1000;
  size_t sent = 0;
  while (sent < text.size()) {
    ssize_t w = write(p->fd, text.data() + sent, text.size() - sent);
    if (w > 0) {
      sent += static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN) {
      p->error = "Cannot send to " + name_of(port) + ": " + std::strerror(errno);
      break;
    }
    int wait = -1;
    if (deadline >= 0) wait = static_cast<int>(std::max<int64_t>(0, deadline - steady_ms()));
    pollfd pf{p->fd, POLLOUT, 0};
    if (wait == 0 || poll(&pf, 1, wait) == 0) {
      p->error = "Timed out sending to " + name_of(port);
      break;
    }
  }
  return static_cast<int>(sent);
}

int MDMCLOSE(int port) {
  Port* p = port_of(port);
  if (p == nullptr) return -1;
  if (p->fd < 0) return fail(*p, -1, name_of(port) + " is not open");
  drain(p->fd);
  tcsetattr(p->fd, TCSANOW, &p->saved);
  // Dropping DTR hangs the modem up even when the former settings keep the
  // line up at close.
  int dtr = TIOCM_DTR;
  ioctl(p->fd, TIOCMBIC, &dtr);
  close(p->fd);
  p->fd = -1;
  p->error.clear();
  return 0;
}

std::string mdm_error(int port) {
  Port* p = port_of(port);
  if (p == nullptr) return "There is no serial port " + name_of(port);
  return p->error;
}

}  // namespace bx
