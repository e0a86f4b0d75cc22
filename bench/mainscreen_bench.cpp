// Speed of the main screen in a real (pseudo-)terminal: the time from
// starting "braxolin START DOS^FUNCTIONS 3" to its first complete frame
// (title, buttons, calendar and clock), against the floor of a minimal
// ncurses program that fills the 80 x 25 screen once; and the bytes sent to
// the terminal when the highlight moves one button.
// Goals: the first frame within 1.2 times the floor; a move under 300 bytes.
//
// The floor program is this executable run as "mainscreen_bench --floor".
// BX_BRAXOLIN names the braxolin to measure (default: ../braxolin beside
// this file's folder in the build tree).
#include <benchmark/benchmark.h>
#include <curses.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/menu_drive.h"
#include "bench/pty_child.h"
#include "core/menutable.h"
#include "dos/drives.h"
#include "platform/headless_terminal.h"
#include "runtime/rt_state.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kFloorEnd = "FLOOR-END";

// The floor: fill the screen in colour, one refresh, wait for a key.
int floor_program() {
  initscr();
  raw();
  noecho();
  start_color();
  init_pair(1, COLOR_YELLOW, COLOR_BLUE);
  attron(COLOR_PAIR(1));
  for (int r = 0; r < 25; ++r)
    for (int c = 0; c < 80; ++c) mvaddch(r, c, static_cast<chtype>('A' + (r + c) % 26));
  mvaddstr(24, 60, kFloorEnd);
  refresh();
  getch();
  endwin();
  return 0;
}

fs::path self_path() {
  return fs::read_symlink("/proc/self/exe");
}

fs::path braxolin_path() {
  if (const char* p = std::getenv("BX_BRAXOLIN")) return p;
  return self_path().parent_path().parent_path() / "braxolin";
}

bx::bench::MenuDrive& drive() {
  static bx::bench::MenuDrive d("bxmainbench");
  return d;
}

// braxolin or the floor program on a pseudo-terminal in the drive's folder.
class PtyChild : public bx::bench::PtyChild {
 public:
  PtyChild(const fs::path& program, const std::vector<std::string>& args)
      : bx::bench::PtyChild(program, args, drive().dir,
                            {{"BRAXOLIN_DRIVES", "C=" + drive().dir.string()}}) {}
};

double g_floor_seconds = 0;

void BM_FloorFirstFrame(benchmark::State& state) {
  drive();
  double total = 0;
  for (auto _ : state) {
    PtyChild child(self_path(), {"--floor"});
    double s = child.until_text({kFloorEnd});
    if (s < 0) {
      state.SkipWithError("no frame from the floor program");
      break;
    }
    state.SetIterationTime(s);
    total += s;
    child.drain(20);
    child.send("q");
  }
  if (state.iterations() > 0) g_floor_seconds = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FloorFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_MainScreenFirstFrame(benchmark::State& state) {
  drive();
  double total = 0;
  for (auto _ : state) {
    PtyChild child(braxolin_path(), {"START", "DOS^FUNCTIONS", "3"});
    // The clock's AM or PM is drawn last, after the calendar.
    double s = child.until_text({"AM", "PM"});
    if (s < 0) {
      state.SkipWithError("no frame from braxolin");
      break;
    }
    state.SetIterationTime(s);
    total += s;
  }
  if (state.iterations() > 0 && g_floor_seconds > 0)
    state.counters["vs_floor"] = total / static_cast<double>(state.iterations()) / g_floor_seconds;
}
BENCHMARK(BM_MainScreenFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_HighlightMoveBytes(benchmark::State& state) {
  drive();
  PtyChild child(braxolin_path(), {"START", "DOS^FUNCTIONS", "3"});
  if (child.until_text({"AM", "PM"}) < 0) {
    state.SkipWithError("no frame from braxolin");
    return;
  }
  child.drain(200);
  size_t bytes = 0;
  int moves = 0;
  for (auto _ : state) {
    // Down and back up between buttons C and E.
    child.send(moves % 2 == 0 ? "\x1b[B" : "\x1b[A");
    bytes += child.drain(200);
    ++moves;
  }
  state.counters["bytes_per_move"] = static_cast<double>(bytes) / moves;
}
BENCHMARK(BM_HighlightMoveBytes)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--floor") == 0) return floor_program();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
