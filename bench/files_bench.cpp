// Opening the file browser and the file picker on a folder of 10,000 files
// (the list built and the first screen drawn, headless), beside `ls -la` on
// the same folder. Goal: no slower than `ls -la`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/dirmenu.h"
#include "core/shared.h"
#include "files/tree.h"
#include "platform/drives.h"
#include "platform/headless_terminal.h"
#include "runtime/keyboard.h"
#include "runtime/rt_state.h"

extern char** environ;

namespace bx {
namespace {

constexpr int kFiles = 10000;

// A drive C: holding a folder of 10,000 files of assorted sizes.
struct BigFolder {
  std::filesystem::path root;
  std::filesystem::path folder;
  BigFolder() {
    char tmpl[] = "/tmp/bxbench.XXXXXX";
    root = mkdtemp(tmpl);
    folder = root / "MANY";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kFiles; ++i) {
      std::ofstream out(folder / ("file" + std::to_string(i) + ".txt"));
      out << std::string(static_cast<size_t>(i % 500), 'x');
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

}  // namespace
}  // namespace bx

BENCHMARK_MAIN();
