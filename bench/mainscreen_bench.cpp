// The main screen in a real (pseudo-)terminal of 80 x 25.
//
// Time from start to the first complete frame (title, buttons, calendar
// and clock), in turns with the floor, first_frame_floor: a minimal C
// ncurses program that fills the screen once, which is what a developer
// would write instead. Goals: "braxolin START DOS^FUNCTIONS 3" within 1.2
// times the floor; "menu DOS^FUNCTIONS 3" (bxcmd running C:\MENU.BAT,
// which starts braxolin) within 1.5 times.
//
// Bytes sent to the terminal for the first frame and for one move of the
// highlight, beside Midnight Commander's for its first frame and for one
// move of its file panel's highlight, the full-screen program a user has
// at hand (when mc is installed). Goal: no more than mc.
//
// BX_BRAXOLIN names the braxolin to measure (default: ../braxolin beside
// this file's folder in the build tree); bxcmd ("menu") is taken from its
// folder, the floor from this file's folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/interleave.h"
#include "bench/menu_drive.h"
#include "bench/pty_child.h"
#include "bench/scratch.h"
#include "core/batchfiles.h"

namespace {

namespace fs = std::filesystem;
using bx::bench::PtyChild;
using Env = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kFloorEnd = "FLOOR-END";

fs::path self_dir() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path braxolin_path() {
  if (const char* p = std::getenv("BX_BRAXOLIN")) return p;
  return self_dir().parent_path() / "braxolin";
}

// Drive C: with the default menu table and MENU.BAT, as a first run of
// braxolin leaves them.
bx::bench::MenuDrive& drive() {
  static bx::bench::MenuDrive d("bxmainbench", [] { bx::WRITEMEN(); });
  return d;
}

Env menu_env() {
  const char* path = std::getenv("PATH");
  return {{"BRAXOLIN_DRIVES", "C=" + drive().dir.string()},
          {"PATH", braxolin_path().parent_path().string() + ":" + (path ? path : "/usr/bin:/bin")},
          {"LANG", "C.UTF-8"}};
}

// Seconds to the floor's frame, -1 when none came.
double floor_run() {
  PtyChild child(self_dir() / "first_frame_floor", {}, drive().dir, menu_env());
  double s = child.until_text({kFloorEnd});
  child.send("q");
  child.wait_exit(2000);
  return s;
}

// Seconds to the menu's first frame (the clock's AM or PM is drawn last,
// after the calendar), -1 when none came. Through menu, braxolin is then
// ended by SIGTERM (an orderly end) and menu's batch file runs to its end,
// so that the next run finds the folder free.
double menu_run(const fs::path& program, const std::vector<std::string>& args, bool through_menu) {
  PtyChild child(program, args, drive().dir, menu_env());
  double s = child.until_text({"AM", "PM"});
  child.drain(50);
  if (through_menu) {
    child.signal_children(SIGTERM);
    child.wait_exit(5000);
  }
  return s;
}

void first_frame(benchmark::State& state, const fs::path& program,
                 const std::vector<std::string>& args, bool through_menu) {
  drive();
  bx::bench::Interleaved turns(state);
  for (auto _ : state) {
    double f = 0, o = 0;
    bool floor_first = turns.floor_first();
    if (floor_first) f = floor_run();
    o = menu_run(program, args, through_menu);
    if (!floor_first) f = floor_run();
    if (f < 0 || o < 0) {
      state.SkipWithError(f < 0 ? "no frame from the floor" : "no frame from the menu");
      break;
    }
    turns.floor_ms(f * 1000);
    turns.ours_ms(o * 1000);
  }
}

void BM_FirstFrame(benchmark::State& state) {
  first_frame(state, braxolin_path(), {"START", "DOS^FUNCTIONS", "3"}, false);
}
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_FirstFrameThroughMenu(benchmark::State& state) {
  first_frame(state, braxolin_path().parent_path() / "menu", {"DOS^FUNCTIONS", "3"}, true);
}
BENCHMARK(BM_FirstFrameThroughMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// Bytes of a program's first frame and per move of its highlight (down and
// back up, moves times).
struct Bytes {
  double frame = -1;
  double move = -1;
};

Bytes measure_bytes(PtyChild& child, const std::vector<std::string>& ready, const char* down,
                    const char* up, int moves) {
  Bytes b;
  if (child.until_text(ready) < 0) return b;
  child.drain(300);
  b.frame = static_cast<double>(child.bytes());
  size_t sent = 0;
  for (int i = 0; i < moves; ++i) {
    child.send(i % 2 == 0 ? down : up);
    sent += child.drain(200);
  }
  b.move = static_cast<double>(sent) / moves;
  return b;
}

// mc on a folder of 20 files, with a home of its own (no user settings),
// without its subshell.
Bytes mc_bytes(int moves) {
  fs::path dir = bx::bench::scratch_dir("bxmcbench");
  fs::create_directories(dir / "home");
  fs::create_directories(dir / "files");
  for (int i = 1; i <= 20; ++i)
    std::ofstream(dir / "files" / ("file" + std::to_string(i) + ".txt"));
  Bytes b;
  {
    PtyChild mc("/usr/bin/mc", {"--nosubshell", (dir / "files").string()}, dir / "files",
                {{"HOME", (dir / "home").string()}, {"LANG", "C.UTF-8"}});
    // mc asks for the keypad's application mode, in which the arrows send
    // ESC O.
    b = measure_bytes(mc, {"Quit"}, "\x1bOB", "\x1bOA", moves);
    mc.send(
        "\x1b"
        "0");
    mc.wait_exit(2000);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return b;
}

void BM_TerminalBytes(benchmark::State& state) {
  drive();
  constexpr int kMoves = 10;
  Bytes ours, mc;
  for (auto _ : state) {
    PtyChild child(braxolin_path(), {"START", "DOS^FUNCTIONS", "3"}, drive().dir, menu_env());
    // Down and back up between buttons C and E.
    ours = measure_bytes(child, {"AM", "PM"}, "\x1b[B", "\x1b[A", kMoves);
    if (ours.frame < 0) {
      state.SkipWithError("no frame from braxolin");
      return;
    }
    if (access("/usr/bin/mc", X_OK) == 0) mc = mc_bytes(kMoves);
  }
  state.counters["frame_bytes"] = ours.frame;
  state.counters["move_bytes"] = ours.move;
  if (mc.frame < 0) {
    state.SetLabel("mc is not installed: no comparison");
    return;
  }
  state.counters["mc_frame_bytes"] = mc.frame;
  state.counters["mc_move_bytes"] = mc.move;
  state.counters["frame_vs_mc"] = ours.frame / mc.frame;
  state.counters["move_vs_mc"] = ours.move / mc.move;
}
BENCHMARK(BM_TerminalBytes)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
