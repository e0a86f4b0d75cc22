#pragma once
// Test helpers for the host side: a pseudo-terminal pair, and environment
// variables set for the length of a test (platform/environment.h).
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/environment.h"

namespace bx::test {

// The controlling side of a new pseudo-terminal; the other side is opened
// by name (slave_path) by the code under test or with open_slave().
class PtyMaster {
 public:
  PtyMaster() {
    fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0 && (grantpt(fd_) != 0 || unlockpt(fd_) != 0)) close_master();
    if (fd_ >= 0) slave_path_ = ptsname(fd_);
  }
  ~PtyMaster() { close_master(); }
  PtyMaster(const PtyMaster&) = delete;
  PtyMaster& operator=(const PtyMaster&) = delete;

  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& slave_path() const { return slave_path_; }
  int open_slave() const { return open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC); }
  void close_master() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  // What the other side wrote, once it has been quiet for quiet_ms.
  std::string read_all(int quiet_ms = 100) const {
    std::string out;
    char buf[8192];
    pollfd p{fd_, POLLIN, 0};
    while (poll(&p, 1, quiet_ms) > 0 && (p.revents & POLLIN)) {
      ssize_t n = read(fd_, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<size_t>(n));
    }
    return out;
  }

 private:
  int fd_ = -1;
  std::string slave_path_;
};

}  // namespace bx::test
