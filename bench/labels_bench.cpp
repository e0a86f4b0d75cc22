// Printing 10,000 one-across labels from the label table to a printer file
// while the labels are echoed on a real (pseudo-)terminal and a key is
// checked before each record, as the label manager prints them; beside a
// plain formatter that writes the identical file from the same table
// without screen or keyboard, timed in turns with it, both after the same
// pause. Goal: within 1.5 times the formatter. The bytes sent to the
// terminal are reported too.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/interleave.h"
#include "bench/pty_child.h"
#include "bench/temp_drive.h"
#include "bench/timing.h"
#include "contacts/labeldef.h"
#include "contacts/labelform.h"
#include "dos/drives.h"
#include "platform/tty_terminal.h"
#include "runtime/dbf_format.h"
#include "runtime/files.h"
#include "runtime/keyboard.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"
#include "runtime/set.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace {

using namespace bx;

constexpr uint32_t kLabels = 10000;

// A pseudo-terminal of 80 x 25 whose output is read and counted by a
// thread, as a terminal window would take it.
class CountingPty {
 public:
  CountingPty() {
    master_ = bx::bench::open_pty_80x25();
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    reader_ = std::thread([this] {
      char buf[65536];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        ssize_t n = read(master_, buf, sizeof buf);
        if (n > 0) bytes_ += static_cast<size_t>(n);
      }
    });
  }
  ~CountingPty() {
    stop_ = true;
    reader_.join();
    close(slave_);
    close(master_);
  }
  int slave() const { return slave_; }
  size_t bytes() const { return bytes_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<size_t> bytes_{0};
  std::thread reader_;
};

// Drive C: in a temporary folder with LABELS.DBF of 10,000 addresses, open
// in its ZIP code order as the label manager opens it.
class LabelDrive {
 public:
  LabelDrive() {
    SET(Set::DELETED, true);
    std::vector<dbf::Field> fields = {{"NAME", 'C', 30, 0, 0},    {"ADDRESS", 'C', 30, 0, 0},
                                      {"CITY", 'C', 30, 0, 0},    {"ST", 'C', 2, 0, 0},
                                      {"ZIPCODE", 'C', 10, 0, 0}, {"COUNTRY", 'C', 30, 0, 0}};
    dbf::check_fields(fields);
    std::string image = dbf::build_header(fields, kLabels, 1994, 8, 15);
    for (uint32_t r = 0; r < kLabels; ++r) {
      std::string n = std::to_string(r);
      std::string values[] = {
          "Person " + n, r % 7 == 0 ? "" : n + " Main Street",      "Bayport",
          "OR",          std::to_string(97000 + (r * 7919) % 3000), r % 3 == 0 ? "U.S.A." : ""};
      image += ' ';
      for (size_t i = 0; i < fields.size(); ++i) image += dbf::encode(fields[i], values[i]);
    }
    image += dbf::kEndOfFile;
    std::ofstream(drive_.root() / "LABELS.DBF", std::ios::binary) << image;
    DBUSEAREA(false, "LABELS.DBF");
    DBCREATEIN("LABELS.NTX", "ZIPCODE");
    printer_ = (drive_.root() / "PRN.OUT").string();
    setenv("BRAXOLIN_PRN", printer_.c_str(), 1);
  }
  ~LabelDrive() { DBCLOSEALL(); }
  // The table again in a runtime installed since (each runtime has its own
  // work areas).
  void reopen() {
    DBUSEAREA(false, "LABELS.DBF");
    DBSETINDEX("LABELS.NTX");
  }
  void clear_printout() { std::ofstream(printer_, std::ios::trunc); }
  std::string printout() const {
    std::ifstream in(printer_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  bx::bench::TempDrive drive_{"bxlabels"};
  std::string printer_;
};

LabelDrive& drive() {
  static LabelDrive d;
  return d;
}

// The pause before each timed run, the same for both: the terminal's
// reader takes what the cleared screen sent, and each run of either starts
// from the same state (on a shared machine other programs take the caches
// meanwhile).
constexpr std::chrono::milliseconds kPause{50};

// The floor, what a user would run instead: a plain formatter that writes
// the identical labels from the same records to the printer file in one
// write, with no screen and no keyboard.
std::string format_labels() {
  const int name = FIELDPOS("NAME"), address = FIELDPOS("ADDRESS"), city = FIELDPOS("CITY"),
            st = FIELDPOS("ST"), zip = FIELDPOS("ZIPCODE"), country = FIELDPOS("COUNTRY");
  std::string out;
  std::string values[5];
  for (DBGOTOP(); !DBEOF(); DBSKIP(1)) {
    values[0] = FIELDVIEW(name);
    values[1] = FIELDVIEW(address);
    values[2] = FIELDVIEW(city);
    values[3] = std::string(FIELDVIEW(st)) + " " + std::string(FIELDVIEW(zip));
    values[4] = FIELDVIEW(country);
    int lines = 0;
    for (std::string& v : values) {
      v.resize(35, ' ');
      size_t end = v.find_last_not_of(' ');
      if (end == std::string::npos) continue;
      out.append(v, 0, end + 1);
      out += "\r\n";
      ++lines;
    }
    for (; lines < 5; ++lines) out += "\r\n";
    out += "\r\n";
  }
  std::ofstream(std::getenv("BRAXOLIN_PRN"), std::ios::binary | std::ios::app) << out;
  return out;
}

// The label manager's printing and the formatter in turns.
void BM_PrintLabelsWithEcho(benchmark::State& state) {
  LabelDrive& d = drive();
  setenv("TERM", "xterm-256color", 1);
  CountingPty pty;
  rt_install(make_tty_terminal(pty.slave()));
  d.reopen();
  size_t terminal_bytes = 0;
  std::string formatted;
  bool differs = false;
  {
    bx::bench::Interleaved turns(state, "formatter");
    auto floor = [&] {
      d.clear_printout();
      std::this_thread::sleep_for(kPause);
      auto start = std::chrono::steady_clock::now();
      formatted = format_labels();
      turns.floor_ms(bx::bench::ms_since(start));
      differs = differs || d.printout() != formatted;
    };
    auto ours = [&] {
      d.clear_printout();
      SCROLL();
      SETPOS(0, 0);
      flush_screen();
      std::this_thread::sleep_for(kPause);
      size_t before = pty.bytes();
      auto start = std::chrono::steady_clock::now();
      write_label_definition("LABEL.LBL", 1);
      LABEL_FORM("LABEL.LBL", [] { return INKEY() != K_ESC; });
      FERASE("LABEL.LBL");
      flush_screen();
      turns.ours_ms(bx::bench::ms_since(start));
      // The reader takes the last frames before they are counted.
      std::this_thread::sleep_for(kPause);
      terminal_bytes += pty.bytes() - before;
      differs = differs || d.printout() != formatted;
    };
    for (auto _ : state) {
      bool floor_first = turns.floor_first();
      if (floor_first) floor();
      ours();
      if (!floor_first) floor();
    }
  }
  state.counters["terminal_bytes"] =
      static_cast<double>(terminal_bytes) / static_cast<double>(state.iterations());
  if (differs) state.SkipWithError("the printout differs from the formatter's");
  rt_install(nullptr);
}
BENCHMARK(BM_PrintLabelsWithEcho)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
