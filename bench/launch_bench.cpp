// The launch cycle in a real (pseudo-)terminal: from Enter on a program
// button of the main screen, through braxolin ending, the batch chain
// running the program and starting the menu again, to the menu's next
// complete frame; the program is a stub that does nothing. The floor is
// `bash -c` of the same stub. Goal: within 2 times the floor.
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

double g_floor_seconds = 0;

void BM_BashRunsStub(benchmark::State& state) {
  std::string command = drive().stub.string();
  double total = 0;
  for (auto _ : state) {
    char bash[] = "bash", c[] = "-c";
    char* argv[] = {bash, c, command.data(), nullptr};
    auto start = Clock::now();
    pid_t pid;
    if (posix_spawnp(&pid, "bash", nullptr, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start bash");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(s);
    total += s;
  }
  if (state.iterations() > 0) g_floor_seconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BashRunsStub)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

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
  double total = 0;
  for (auto _ : state) {
    child.drain(100);
    child.restart_clock();
    child.send("\r");
    double s = child.until_text({"AM", "PM"});
    if (s < 0) {
      state.SkipWithError("the menu did not come back");
      break;
    }
    state.SetIterationTime(s);
    total += s;
  }
  if (state.iterations() > 0 && g_floor_seconds > 0)
    state.counters["vs_floor"] = total / static_cast<double>(state.iterations()) / g_floor_seconds;
  child.send("\x1b");
  child.send("Y");
}
BENCHMARK(BM_LaunchCycle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
