#pragma once
// A temporary drive C: for the command line and batch tests: small shell
// scripts as programs, batch files with CR LF lines, and a console whose
// output goes to a file and whose key reads (scripted) and screen clears
// are counted.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/environment.h"
#include "tests/harness.h"

namespace bx::test {

class DosFixture {
 public:
  DosFixture() {
    out_path_ = drive.path().parent_path() / (drive.path().filename().string() + ".out");
    con.out = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    con.in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    con.read_key = [this] {
      ++keys_read;
      write_all(con.out, "<KEY>");
      if (keys.empty()) return int{'x'};
      int key = static_cast<unsigned char>(keys.front());
      keys.erase(0, 1);
      return key;
    };
    con.clear = [this](int fd) {
      ++clears;
      write_all(fd, "<CLS>");
    };
  }
  ~DosFixture() {
    close(con.out);
    close(con.in);
    unlink(out_path_.c_str());
  }
  DosFixture(const DosFixture&) = delete;
  DosFixture& operator=(const DosFixture&) = delete;

  // Everything written to the console so far.
  std::string output() const {
    std::ifstream in(out_path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // An executable shell script below the drive's root.
  void program(const std::string& rel, const std::string& body) const {
    drive.write(rel, "#!/bin/sh\n" + body + "\n");
    chmod(drive.host(rel).c_str(), 0755);
  }
  // A batch file with DOS line ends.
  void batch(const std::string& rel, const std::vector<std::string>& lines) const {
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    drive.write(rel, text);
  }

  TempDrive drive;
  Console con;
  std::string keys;  // the keys the console gives, in order; then "x"
  int keys_read = 0;
  int clears = 0;

 private:
  std::filesystem::path out_path_;
};

// A script body that prints each argument in brackets on one line.
inline constexpr const char* kPrintArgs = R"(for a in "$@"; do printf '[%s]' "$a"; done; echo)";

}  // namespace bx::test
