#include "platform/console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "platform/cp437.h"

namespace bx {
namespace {

int read_byte(int fd) {
  unsigned char c = 0;
  for (;;) {
    ssize_t n = read(fd, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// A function or cursor key sends several bytes at once; the rest of the
// sequence must not be left behind for the next program to read.
void drain_sequence(int fd) {
  unsigned char buf[32];
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, 30) == 1 && (p.revents & POLLIN)) {
    if (read(fd, buf, sizeof buf) <= 0) break;
  }
}

}  // namespace

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

int read_raw_key(int fd) {
  int tty = open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
  termios old{};
  if (tty < 0 || tcgetattr(tty, &old) != 0) {
    if (tty >= 0) close(tty);
    return read_byte(fd);
  }
  termios raw = old;
  // ISIG off as well: Ctrl-C is a key like any other here, so the terminal
  // can never be left raw by a signal arriving during the wait.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(tty, TCSANOW, &raw);
  int key = read_byte(tty);
  if (key == 0x1B) drain_sequence(tty);
  tcsetattr(tty, TCSANOW, &old);
  close(tty);
  return key;
}

Console& plain_console() {
  static Console con{0,
                     1,
                     [] { return read_raw_key(plain_console().in); },
                     [](int fd) {
                       if (isatty(fd)) write_all(fd, "\x1b[H\x1b[2J");
                     },
                     isatty(1) == 1,
                     [] {
                       winsize ws{};
                       if (ioctl(plain_console().out, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 1)
                         return static_cast<int>(ws.ws_row);
                       return 25;
                     }};
  return con;
}

std::string console_utf8(std::string_view text) {
  if (is_utf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F)
      out += c;
    else
      out += cp437_utf8(u);
  }
  return out;
}

void use_utf8_ctype() {
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

}  // namespace bx
