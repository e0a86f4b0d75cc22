#pragma once
// A temporary drive C: with the test DOS programs (assembled from
// tests/dos/*.s by the build) and a run of one through the DOS engine: its
// console text captured from a file, its screen and keys on a headless
// terminal.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "platform/headless_terminal.h"
#include "tests/harness.h"

namespace bx::test {

inline std::string dos_program_file(const std::string& name) {
  std::ifstream in(std::string(BX_BINARY_DIR) + "/tests/dos/" + name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class EngineFixture {
 public:
  EngineFixture() {
    out_path_ = drive.path().parent_path() / (drive.path().filename().string() + ".con");
    console = open(out_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
  }
  ~EngineFixture() {
    close(console);
    unlink(out_path_.c_str());
  }
  EngineFixture(const EngineFixture&) = delete;
  EngineFixture& operator=(const EngineFixture&) = delete;

  // A test program copied onto the drive (under another name if given).
  void install(const std::string& name, const std::string& as = {}) const {
    drive.write(as.empty() ? name : as, dos_program_file(name));
  }
  engine::DosResult run(const std::string& file, const std::string& tail = {}) {
    engine::DosRun r;
    r.host_path = drive.host(file).string();
    r.name = file.substr(0, file.find('.'));
    r.tail = tail;
    r.in = r.console_in = in;
    r.out = r.console_out = console;
    r.terminal = &term;
    return engine::run_dos_program(r);
  }
  std::string output() const {
    std::ifstream f(out_path_, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // The text of a screen row of the last frame.
  std::string row(int r) const {
    std::string s;
    for (int c = 0; c < kCols; ++c) s += static_cast<char>(term.frame()[r * kCols + c].ch);
    return s;
  }

  TempDrive drive;
  HeadlessTerminal term;
  int in = 0;
  int console = -1;

 private:
  std::filesystem::path out_path_;
};

}  // namespace bx::test
