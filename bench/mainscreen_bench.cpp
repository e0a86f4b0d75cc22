// Speed of the main screen in a real (pseudo-)terminal: the time from
// starting "braxolin START DOS^FUNCTIONS 3" to its first complete frame
// (title, buttons, calendar and clock), against the floor of a minimal
// ncurses program that fills the 80 x 25 screen once; and the bytes sent to
// the terminal when the highlight moves one button.
// Goals: the first frame within 1.5 times the floor; a move under 300 bytes.
//
// The floor program is this executable run as "mainscreen_bench --floor".
// BX_BRAXOLIN names the braxolin to measure (default: ../braxolin beside
// this file's folder in the build tree).
#include <benchmark/benchmark.h>
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/menutable.h"
#include "platform/drives.h"
#include "platform/headless_terminal.h"
#include "runtime/rt_state.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// A drive C: with the default menu table, and its index built.
struct Drive {
  fs::path dir;
  Drive() {
    char tmpl[] = "/tmp/bxmainbench.XXXXXX";
    dir = mkdtemp(tmpl);
    std::string drive_map = "C=" + dir.string();
    std::string err;
    bx::dos::init_drives(drive_map.c_str(), nullptr, &err);
    fs::path old = fs::current_path();
    fs::current_path(dir);
    bx::rt_install(std::make_unique<bx::HeadlessTerminal>());
    bx::MENU_MAKE();
    bx::MENU_OPEN();
    bx::DBCLOSEALL();
    fs::current_path(old);
  }
  ~Drive() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Drive& drive() {
  static Drive d;
  return d;
}

// A program on a new 80 x 25 pseudo-terminal.
class PtyChild {
 public:
  PtyChild(const fs::path& program, const std::vector<std::string>& args) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    grantpt(master_);
    unlockpt(master_);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(master_, TIOCSWINSZ, &ws);
    std::string slave = ptsname(master_);
    std::vector<std::string> argv_s = {program.filename().string()};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string drives = "C=" + drive().dir.string();
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      int fd = open(slave.c_str(), O_RDWR);
      ioctl(fd, TIOCSCTTY, 0);
      dup2(fd, 0);
      dup2(fd, 1);
      dup2(fd, 2);
      if (fd > 2) close(fd);
      if (chdir(drive().dir.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("BRAXOLIN_DRIVES", drives.c_str(), 1);
      unsetenv("NO_COLOR");
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~PtyChild() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      // The child writes while it ends; read so that it never blocks.
      while (waitpid(pid_, nullptr, WNOHANG) == 0) read_some(20);
    }
    close(master_);
  }

  // Reads until the text (escape sequences left out) holds one of the
  // markers; the seconds since the start, or -1 on a timeout.
  double until_text(const std::vector<std::string>& markers) {
    for (;;) {
      for (const auto& m : markers)
        if (text_.find(m) != std::string::npos)
          return std::chrono::duration<double>(Clock::now() - started_).count();
      if (read_some(5000) == 0) return -1;
    }
  }
  // Reads until the terminal has been quiet for ms; the bytes read.
  size_t drain(int ms) {
    size_t total = 0;
    while (size_t n = read_some(ms)) total += n;
    return total;
  }
  void send(const std::string& keys) {
    if (write(master_, keys.data(), keys.size()) < 0) return;
  }

 private:
  size_t read_some(int timeout_ms) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0 || !(p.revents & POLLIN)) return 0;
    char buf[8192];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return 0;
    append_text(buf, static_cast<size_t>(n));
    return static_cast<size_t>(n);
  }
  // Keeps the printable text, leaving out CSI and other escape sequences.
  void append_text(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      char c = p[i];
      if (esc_ == 0 && c == '\x1b') {
        esc_ = 1;
      } else if (esc_ == 1) {
        esc_ = c == '[' ? 2 : 0;
      } else if (esc_ == 2) {
        if (c >= 0x40 && c <= 0x7e) esc_ = 0;
      } else {
        text_ += c;
      }
    }
  }

  int master_ = -1;
  pid_t pid_ = -1;
  Clock::time_point started_;
  std::string text_;
  int esc_ = 0;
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
