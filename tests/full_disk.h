#pragma once
// A full disk for tests: while a FullDisk lives, files may not grow past a
// size, and a write beyond it fails as on a full disk. A size limit stops
// every write beyond it, also over a file's old bytes; in_small_disk() gives
// a disk that is really full, where those can still be written over.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>

namespace bx::test {

class FullDisk {
 public:
  explicit FullDisk(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit r = old_;
    r.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  struct rlimit old_;
  void (*old_handler_)(int);
};

// The status of in_small_disk() when the host lets no process have a file
// system of its own (no mount namespace allowed): the test is skipped.
inline constexpr int kNoSmallDisk = 77;

// Runs fn in a child process in which folder (absolute, usually the
// TempDrive) is a new, empty file system of 256 KiB of its own, the
// child's working directory. The child's exit status: fn's result, or
// 128 + the signal that ended it.
inline int in_small_disk(const std::string& folder, const std::function<int()>& fn) {
  std::fflush(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    auto put = [](const char* file, const std::string& text) {
      int fd = ::open(file, O_WRONLY | O_CLOEXEC);
      bool ok =
          fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
      if (fd >= 0) ::close(fd);
      return ok;
    };
    std::string uid = std::to_string(::geteuid()), gid = std::to_string(::getegid());
    // Root needs only a mount namespace; a user gets one in a user
    // namespace of its own, as itself.
    if (::unshare(CLONE_NEWNS) != 0 &&
        (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !put("/proc/self/setgroups", "deny") ||
         !put("/proc/self/uid_map", uid + " " + uid + " 1") ||
         !put("/proc/self/gid_map", gid + " " + gid + " 1")))
      ::_exit(kNoSmallDisk);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0 ||
        ::chdir(folder.c_str()) != 0)
      ::_exit(kNoSmallDisk);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Uses up the room that is left on the file system of a folder.
inline void fill_disk(const std::string& folder) {
  int fd = ::open((folder + "/FILLER").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  std::string block(4096, 'x');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, "x", 1) > 0) {
  }
  ::close(fd);
}

}  // namespace bx::test
