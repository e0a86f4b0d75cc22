// Speed of the widgets on large inputs, each against a floor of plain code
// doing the least the widget must do, measured in the same run (reported
// as vs_floor):
// - the text editor opening a 1 MB text, changing a character and saving
//   it, against cutting the same text into lines and joining them again;
//   goal: within 5 times (the editor also draws its window and keeps a
//   line end for each line);
// - the file viewer opening a 100 MB file and going to its end, against
//   reading the file's last 64 KB and finding the last screen's lines in
//   them; goal: within 20 times (about 0.1 ms of its own for opening through
//   the drive map, reading back in its 4 KB buffer and drawing, however
//   large the file: a viewer that read the whole file would take thousands
//   of times the floor);
// - the list picker on 10,000 names taking six keys (one of them a first
//   letter that no name has, searched for through all of them), against
//   that search by itself; goal: within 5 times.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/scratch.h"
#include "bench/timing.h"
#include "dos/drives.h"
#include "platform/headless_terminal.h"
#include "runtime/achoice.h"
#include "runtime/keyboard.h"
#include "runtime/memoedit.h"
#include "runtime/rt_state.h"
#include "runtime/viewer.h"

namespace bx {
namespace {

HeadlessTerminal& fresh_terminal() {
  auto t = std::make_unique<HeadlessTerminal>();
  HeadlessTerminal& ref = *t;
  rt_install(std::move(t));
  return ref;
}

std::string text_of_size(size_t bytes) {
  std::string text;
  text.reserve(bytes + 100);
  for (int i = 0; text.size() < bytes; ++i)
    text += "Line " + std::to_string(i) + " of a text file that the built-in editor opens.\r\n";
  return text;
}

double g_split_ms = 0, g_tail_ms = 0, g_search_ms = 0;

// The floor of the editor: the text cut into lines and joined again.
void BM_FloorSplitAndJoin1MB(benchmark::State& state) {
  const std::string text = text_of_size(1 << 20);
  bx::bench::Timed timed(state, nullptr, "", &g_split_ms);
  // Their room is made once: the floor is the work, not the memory.
  std::vector<std::string_view> lines;
  std::string out;
  out.reserve(text.size());
  for (auto _ : state) {
    timed.start();
    lines.clear();
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find('\n', at);
      end = end == std::string::npos ? text.size() : end + 1;
      lines.push_back(std::string_view(text).substr(at, end - at));
      at = end;
    }
    out.clear();
    for (std::string_view l : lines) out += l;
    benchmark::DoNotOptimize(out.data());
    timed.stop();
  }
}
BENCHMARK(BM_FloorSplitAndJoin1MB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_EditorOpenAndSave1MB(benchmark::State& state) {
  const std::string text = text_of_size(1 << 20);
  HeadlessTerminal& term = fresh_terminal();
  bx::bench::Timed timed(state, &g_split_ms);
  for (auto _ : state) {
    if (state.range(0) == 1) term.push_key(K_CTRL_PGDN);  // and to the end of the text
    term.push_key('x');
    term.push_key(K_CTRL_W);
    timed.start();
    std::string out = MEMOEDIT(text, 4, 0, 24, 79, true, nullptr, 80, 10);
    benchmark::DoNotOptimize(out.data());
    timed.stop();
    // 'x' overwrites a character, or is added at the very end.
    if (out.size() != text.size() + static_cast<size_t>(state.range(0)))
      state.SkipWithError("the text lost or gained characters");
  }
}
BENCHMARK(BM_EditorOpenAndSave1MB)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

struct BigFile {
  std::filesystem::path dir;
  BigFile() {
    dir = bench::scratch_dir("bxbench");
    std::ofstream out(dir / "big.txt", std::ios::binary);
    const std::string chunk = text_of_size(1 << 20);
    for (int i = 0; i < 100; ++i) out << chunk;
    std::string drives = "C=" + dir.string();
    std::string err;
    dos::init_drives(drives.c_str(), nullptr, &err);
  }
  ~BigFile() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

BigFile& big_file() {
  static BigFile file;
  return file;
}

// The floor of the viewer: the last 64 KB of the file read, and the starts
// of its last 21 lines (the viewer's window) found in them.
void BM_FloorReadTail100MB(benchmark::State& state) {
  const std::string path = (big_file().dir / "big.txt").string();
  bx::bench::Timed timed(state, nullptr, "", &g_tail_ms);
  std::string tail(64 * 1024, '\0');
  for (auto _ : state) {
    timed.start();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat sb {};
    ::fstat(fd, &sb);
    off_t from = std::max<off_t>(0, sb.st_size - static_cast<off_t>(tail.size()));
    ssize_t n = ::pread(fd, tail.data(), tail.size(), from);
    ::close(fd);
    size_t at = n > 0 ? static_cast<size_t>(n) - 1 : 0;
    for (int lines = 0; lines < 21 && at > 0; ++lines) at = tail.rfind('\n', at - 1);
    benchmark::DoNotOptimize(at);
    timed.stop();
  }
}
BENCHMARK(BM_FloorReadTail100MB)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ViewerOpen100MBAndEnd(benchmark::State& state) {
  big_file();
  HeadlessTerminal& term = fresh_terminal();
  bx::bench::Timed timed(state, &g_tail_ms);
  for (auto _ : state) {
    term.push_key(K_END);
    term.push_key(K_UP);
    term.push_key(K_ESC);
    timed.start();
    if (FT_DFSETUP("C:\\BIG.TXT", 4, 0, 24, 79, 1, 15, 14, "Qq", false, 1, 128, 4096) != 0)
      state.SkipWithError("cannot open the file");
    benchmark::DoNotOptimize(FT_DISPFIL());
    FT_DFCLOSE();
    timed.stop();
  }
}
BENCHMARK(BM_ViewerOpen100MBAndEnd)->UseManualTime()->Unit(benchmark::kMillisecond);

std::vector<std::string> names() {
  std::vector<std::string> items;
  for (int i = 0; i < 10000; ++i) items.push_back("FILE" + std::to_string(i) + ".TXT");
  return items;
}

// The floor of the list picker: the names searched, from the last one
// round to the first, for one that begins with a letter that none has.
void BM_FloorFirstLetterSearch10000(benchmark::State& state) {
  const std::vector<std::string> items = names();
  bx::bench::Timed timed(state, nullptr, "", &g_search_ms);
  for (auto _ : state) {
    timed.start();
    size_t found = items.size();
    for (size_t k = 0; k < items.size() && found == items.size(); ++k) {
      const std::string& item = items[(items.size() - 1 + k) % items.size()];
      if (!item.empty() && (item[0] == 'Q' || item[0] == 'q')) found = k;
    }
    benchmark::DoNotOptimize(found);
    timed.stop();
  }
}
BENCHMARK(BM_FloorFirstLetterSearch10000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ListPicker10000Items(benchmark::State& state) {
  const std::vector<std::string> items = names();
  HeadlessTerminal& term = fresh_terminal();
  bx::bench::Timed timed(state, &g_search_ms);
  for (auto _ : state) {
    // Q: no name begins with it, so all of them are searched.
    for (int k : {K_PGDN, K_END, KeyCode{'Q'}, K_PGUP, K_HOME, K_ENTER}) term.push_key(k);
    timed.start();
    benchmark::DoNotOptimize(ACHOICE(7, 5, 18, 48, items, true, nullptr, 1, 0));
    timed.stop();
  }
}
BENCHMARK(BM_ListPicker10000Items)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bx

BENCHMARK_MAIN();
