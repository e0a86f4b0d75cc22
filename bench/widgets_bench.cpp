// Speed of the widgets on large inputs: the text editor on a 1 MB text, the
// file viewer on a 100 MB file, the list picker on a folder of 10,000 files.
// Goal for each: well under 50 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/drives.h"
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

void BM_EditorOpenAndSave1MB(benchmark::State& state) {
  const std::string text = text_of_size(1 << 20);
  HeadlessTerminal& term = fresh_terminal();
  for (auto _ : state) {
    if (state.range(0) == 1) term.push_key(K_CTRL_PGDN);  // and to the end of the text
    term.push_key('x');
    term.push_key(K_CTRL_W);
    std::string out = MEMOEDIT(text, 4, 0, 24, 79, true, nullptr, 80, 10);
    benchmark::DoNotOptimize(out.data());
    // 'x' overwrites a character, or is added at the very end.
    if (out.size() != text.size() + static_cast<size_t>(state.range(0)))
      state.SkipWithError("the text lost or gained characters");
  }
}
BENCHMARK(BM_EditorOpenAndSave1MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

struct BigFile {
  std::filesystem::path dir;
  BigFile() {
    char tmpl[] = "/tmp/bxbench.XXXXXX";
    dir = mkdtemp(tmpl);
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

void BM_ViewerOpen100MBAndEnd(benchmark::State& state) {
  static BigFile file;
  HeadlessTerminal& term = fresh_terminal();
  for (auto _ : state) {
    term.push_key(K_END);
    term.push_key(K_UP);
    term.push_key(K_ESC);
    if (FT_DFSETUP("C:\\BIG.TXT", 4, 0, 24, 79, 1, 15, 14, "Qq", false, 1, 128, 4096) != 0)
      state.SkipWithError("cannot open the file");
    benchmark::DoNotOptimize(FT_DISPFIL());
    FT_DFCLOSE();
  }
}
BENCHMARK(BM_ViewerOpen100MBAndEnd)->Unit(benchmark::kMillisecond);

void BM_ListPicker10000Items(benchmark::State& state) {
  std::vector<std::string> items;
  for (int i = 0; i < 10000; ++i) items.push_back("FILE" + std::to_string(i) + ".TXT");
  HeadlessTerminal& term = fresh_terminal();
  for (auto _ : state) {
    for (int k : {K_PGDN, K_END, KeyCode{'F'}, K_PGUP, K_HOME, K_ENTER}) term.push_key(k);
    benchmark::DoNotOptimize(ACHOICE(7, 5, 18, 48, items, true, nullptr, 1, 0));
  }
}
BENCHMARK(BM_ListPicker10000Items)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bx

BENCHMARK_MAIN();
