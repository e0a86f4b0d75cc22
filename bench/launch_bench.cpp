// The launch cycle in a real (pseudo-)terminal: from Enter on a program
// button of the main screen, through braxolin ending, the batch chain
// running the program and starting the menu again, to the menu's next
// complete frame; the program is a stub that does nothing. The floor is
// `bash -c` of the same stub, timed in turns with it. Goal: within 2 times
// the floor.
//
// BX_BRAXOLIN names the braxolin to measure (default: ../braxolin beside
// this file's folder in the build tree); bxcmd is taken from its folder.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/interleave.h"
#include "bench/menu_drive.h"
#include "bench/pty_child.h"
#include "core/batchfiles.h"
#include "core/menutable.h"
#include "dos/drives.h"
#include "platform/headless_terminal.h"
#include "runtime/rt_state.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bx::bench::Clock;
using bx::bench::PtyChild;

fs::path braxolin_path() {
  if (const char* p = std::getenv("BX_BRAXOLIN")) return p;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "braxolin";
}

// Drive C: with the default menu table, MENU.BAT and BX_RUN.BAT as a first
// run of braxolin leaves them, and the stub as the DATE program of "DOS
// Functions" (the current folder is searched before PATH).
struct Drive {
  bx::bench::MenuDrive menu{"bxlaunchbench", [] { bx::WRITEMEN(); }};
  fs::path dir = menu.dir;
  fs::path stub = dir / "date";
  Drive() { fs::create_symlink("/bin/true", stub); }
};

Drive& drive() {
  static Drive d;
  return d;
}

// The floor, what a user would type instead: `bash -c` of the stub;
// milliseconds, -1 when bash cannot be started.
double bash_runs_stub(const std::string& stub) {
  std::string command = stub;
  char bash[] = "bash", c[] = "-c";
  char* argv[] = {bash, c, command.data(), nullptr};
  auto start = Clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "bash", nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The launch cycle and the floor in turns.
void BM_LaunchCycle(benchmark::State& state) {
  Drive& d = drive();
  fs::path bin = braxolin_path().parent_path();
  const char* old_path = std::getenv("PATH");
  std::string path = bin.string() + ":" + (old_path ? old_path : "/usr/bin:/bin");
  // "menu" runs C:\MENU.BAT, which starts braxolin on the DATE button.
  PtyChild child(bin / "menu", {"DOS^FUNCTIONS", "2"}, d.dir,
                 {{"BRAXOLIN_DRIVES", "C=" + d.dir.string()}, {"PATH", path}});
  // The clock's AM or PM is drawn last, after the calendar.
  if (child.until_text({"AM", "PM"}) < 0) {
    state.SkipWithError("no frame from the menu");
    return;
  }
  {
    bx::bench::Interleaved turns(state, "bash");
    for (auto _ : state) {
      bool floor_first = turns.floor_first();
      if (floor_first) turns.floor_ms(bash_runs_stub(d.stub.string()));
      child.drain(100);
      child.restart_clock();
      child.send("\r");
      double s = child.until_text({"AM", "PM"});
      if (s < 0) {
        state.SkipWithError("the menu did not come back");
        break;
      }
      turns.ours_ms(s * 1000);
      if (!floor_first) turns.floor_ms(bash_runs_stub(d.stub.string()));
    }
  }
  child.send("\x1b");
  child.send("Y");
}
BENCHMARK(BM_LaunchCycle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
