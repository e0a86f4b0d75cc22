// Opening the file browser and the file picker on a folder of 10,000 files
// (the list built and the first screen drawn, headless), beside `ls -la` on
// the same folder. Goal: no slower than `ls -la`.
//
// The browser on a folder of 100,000 files beside the floor of reading the
// same folder (readdir, stat and a sort by name). Goals: within 1.2 times
// the floor; at most 200 bytes of memory per file at the peak of opening
// (the names fit in the strings holding them, so this counts everything).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <malloc.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <string>

#include "bench/scratch.h"
#include "bench/timing.h"
#include "core/dirmenu.h"
#include "core/shared.h"
#include "dos/drives.h"
#include "files/tree.h"
#include "platform/headless_terminal.h"
#include "runtime/keyboard.h"
#include "runtime/rt_state.h"

extern char** environ;

// Heap bytes in use and their peak, counted by the global allocation
// functions of this executable.
namespace {
std::atomic<int64_t> g_heap{0};
std::atomic<int64_t> g_heap_peak{0};

void* counted(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  int64_t now = g_heap += static_cast<int64_t>(malloc_usable_size(p));
  int64_t peak = g_heap_peak;
  while (now > peak && !g_heap_peak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
void uncounted(void* p) {
  if (p == nullptr) return;
  g_heap -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}
}  // namespace

void* operator new(size_t n) {
  return counted(std::malloc(n == 0 ? 1 : n));
}
void* operator new[](size_t n) {
  return counted(std::malloc(n == 0 ? 1 : n));
}
void operator delete(void* p) noexcept {
  uncounted(p);
}
void operator delete[](void* p) noexcept {
  uncounted(p);
}
void operator delete(void* p, size_t) noexcept {
  uncounted(p);
}
void operator delete[](void* p, size_t) noexcept {
  uncounted(p);
}

namespace bx {
namespace {

constexpr int kFiles = 10000;
constexpr int kHugeFiles = 100000;

// A drive C: holding a folder of 10,000 files of assorted sizes (MANY) and
// one of 100,000 (VAST, listed after MANY).
struct BigFolder {
  std::filesystem::path root;
  std::filesystem::path folder;
  std::filesystem::path huge;
  BigFolder() {
    root = bench::scratch_dir("bxbench");
    folder = root / "MANY";
    huge = root / "VAST";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(huge);
    for (int i = 0; i < kFiles; ++i) {
      std::ofstream out(folder / ("file" + std::to_string(i) + ".txt"));
      out << std::string(static_cast<size_t>(i % 500), 'x');
    }
    for (int i = 0; i < kHugeFiles; ++i) {
      std::string name = (huge / ("f" + std::to_string(i * 7919 % kHugeFiles) + ".dat")).string();
      int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      if (fd >= 0 && i % 3 == 0 && ::ftruncate(fd, i) != 0) i = kHugeFiles;
      if (fd >= 0) ::close(fd);
    }
    std::string drives = "C=" + root.string();
    std::string err;
    dos::init_drives(drives.c_str(), nullptr, &err);
  }
  ~BigFolder() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

BigFolder& big_folder() {
  static BigFolder folder;
  return folder;
}

HeadlessTerminal& fresh_terminal() {
  auto t = std::make_unique<HeadlessTerminal>();
  HeadlessTerminal& ref = *t;
  rt_install(std::move(t));
  return ref;
}

void BM_BrowserOpens10000Files(benchmark::State& state) {
  big_folder();
  HeadlessTerminal& term = fresh_terminal();
  for (auto _ : state) {
    tree_path() = "C:\\MANY\\";
    term.push_key(K_ESC);
    benchmark::DoNotOptimize(TREE());
  }
}
BENCHMARK(BM_BrowserOpens10000Files)->Unit(benchmark::kMillisecond);

void BM_PickerOpens10000Files(benchmark::State& state) {
  big_folder();
  HeadlessTerminal& term = fresh_terminal();
  for (auto _ : state) {
    // The picker starts at the root: the folder is its first line below
    // the drive lines.
    term.push_key(K_ENTER);
    term.push_key(K_ESC);
    benchmark::DoNotOptimize(DIRMENU());
  }
}
BENCHMARK(BM_PickerOpens10000Files)->Unit(benchmark::kMillisecond);

void BM_LsLa10000Files(benchmark::State& state) {
  std::string folder = big_folder().folder.string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    char ls[] = "ls", la[] = "-la";
    char* argv[] = {ls, la, folder.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) != 0) {
      state.SkipWithError("cannot start ls");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
  }
  posix_spawn_file_actions_destroy(&actions);
}
BENCHMARK(BM_LsLa10000Files)->Unit(benchmark::kMillisecond);

double g_floor_ms = 0;

// The floor: every name with its size and time, sorted by name.
void BM_ReaddirStatSort100000Files(benchmark::State& state) {
  std::string folder = big_folder().huge.string();
  struct Item {
    std::string name;
    int64_t size;
    int64_t mtime;
  };
  bench::Timed timed(state, nullptr, "", &g_floor_ms);
  for (auto _ : state) {
    timed.start();
    std::vector<Item> items;
    DIR* d = ::opendir(folder.c_str());
    while (dirent* e = ::readdir(d)) {
      struct stat sb;
      if (::fstatat(::dirfd(d), e->d_name, &sb, 0) == 0)
        items.push_back(
            {e->d_name, static_cast<int64_t>(sb.st_size), static_cast<int64_t>(sb.st_mtim.tv_sec)});
    }
    ::closedir(d);
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.name < b.name; });
    benchmark::DoNotOptimize(items.data());
    timed.stop();
  }
}
BENCHMARK(BM_ReaddirStatSort100000Files)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_BrowserOpens100000Files(benchmark::State& state) {
  big_folder();
  HeadlessTerminal& term = fresh_terminal();
  int64_t peak = 0;
  bench::Timed timed(state, &g_floor_ms);
  for (auto _ : state) {
    tree_path() = "C:\\VAST\\";
    term.push_key(K_ESC);
    int64_t base = g_heap;
    g_heap_peak = base;
    timed.start();
    benchmark::DoNotOptimize(TREE());
    timed.stop();
    peak = std::max(peak, g_heap_peak - base);
  }
  state.counters["bytes_per_file"] = static_cast<double>(peak) / kHugeFiles;
}
BENCHMARK(BM_BrowserOpens100000Files)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace bx

BENCHMARK_MAIN();
