// Memory of the file editor on a large file: a child process opens a file
// of 32 MB in the built-in editor, types a character in front, saves it and
// ends; its peak resident memory less that of a child that only starts,
// against the file's size. Goal: at most 2 times the file. Text of plain
// ASCII and of UTF-8 (both edited as they are, and saved line by line).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/temp_drive.h"
#include "dos/drives.h"
#include "files/shell_commands.h"
#include "platform/headless_terminal.h"
#include "platform/keys.h"
#include "runtime/rt_state.h"

namespace {

namespace fs = std::filesystem;
using namespace bx;

constexpr uintmax_t kFileBytes = uintmax_t{32} << 20;

// Drive C: in a temporary folder, with the files to edit.
class EditDrive {
 public:
  // A text of lines of 10 to 109 characters (UTF-8: every fourth
  // with an accented letter more) with CR LF, written a line at
  // a time so that this process never holds it.
  uintmax_t make(const std::string& name, bool utf8) {
    std::ofstream out(drive_.root() / name, std::ios::binary);
    uintmax_t size = 0;
    for (unsigned n = 0; size < kFileBytes; ++n) {
      std::string line = "Line " + std::to_string(n) + " ";
      line.resize(10 + (n * 37) % 100, static_cast<char>('a' + n % 26));
      if (utf8 && n % 4 == 0) line += " caf\xC3\xA9";
      line += "\r\n";
      out << line;
      size += line.size();
    }
    return size;
  }

 private:
  bench::TempDrive drive_{"bxedit"};
};

// The peak resident memory (bytes) of a child that runs body and ends; -1
// when the child failed.
template <typename Body>
int64_t child_peak(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body() ? 0 : 1);
  int status = 0;
  rusage ru{};
  if (wait4(pid, &status, 0, &ru) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return static_cast<int64_t>(ru.ru_maxrss) * 1024;
}

void BM_EditorPeakMemory(benchmark::State& state) {
  static EditDrive drive;
  const bool utf8 = state.range(0) != 0;
  const std::string name = utf8 ? "UTF8.TXT" : "ASCII.TXT";
  const uintmax_t size = drive.make(name, utf8);
  double ratio = 0;
  for (auto _ : state) {
    int64_t idle = child_peak([] { return true; });
    int64_t peak = child_peak([&] {
      auto term = std::make_unique<HeadlessTerminal>();
      // A character typed in front (the editor starts in insert mode), then
      // Ctrl-W saves and ends.
      term->push_key('x');
      term->push_key(K_CTRL_W);
      rt_install(std::move(term));
      shell::edit_file("C:\\" + name);
      // Saved: one byte more, the typed one first.
      std::ifstream saved(name, std::ios::binary);
      return fs::file_size(name) == size + 1 && saved.get() == 'x';
    });
    if (idle < 0 || peak < 0) {
      state.SkipWithError("the editor's child failed");
      return;
    }
    ratio = static_cast<double>(peak - idle) / static_cast<double>(size);
  }
  state.counters["file_MB"] = static_cast<double>(size) / (1 << 20);
  state.counters["peak_vs_file"] = ratio;
}
BENCHMARK(BM_EditorPeakMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
