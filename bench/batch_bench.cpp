// The batch interpreter against the shells a Linux user would use instead,
// measured in the same rounds: bxcmd, dash and bash take turns (the order
// rotates from round to round), and each goal is the ratio of the medians.
//   - The GOTO loop (bench/batch/LOOP.BAT: 10,000 rounds of SET and IF)
//     against the same loop in POSIX sh (bench/batch/loop.sh) under dash
//     and bash. Goal: at most 1 x bash and 3 x dash.
//   - FOR over 1,000 files (bench/batch/FOR.BAT) against bash's for loop
//     over the same pattern (bench/batch/for.sh). Goal: at most 1 x bash.
// Every program writes to /dev/null, in a scratch folder made by mkdtemp
// under $TMPDIR that is drive C:.
//
// BX_BXCMD names the bxcmd to measure (default: ../bxcmd beside this
// file's folder in the build tree).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/interleave.h"
#include "bench/run_program.h"
#include "bench/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 11;
constexpr int kForFiles = 1000;

fs::path bxcmd_path() {
  if (const char* p = std::getenv("BX_BXCMD")) return p;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bxcmd";
}

// A scratch folder that is drive C: while it lives, holding the scripts.
class Scratch {
 public:
  Scratch() : dir_(bx::bench::scratch_dir("bxbatchbench")) {
    for (const char* name : {"LOOP.BAT", "loop.sh", "FOR.BAT", "for.sh"})
      fs::copy_file(fs::path(BX_BENCH_DIR) / "batch" / name, dir_ / name);
    fs::create_directory(dir_ / "FILES");
    fs::copy_file(dir_ / "FOR.BAT", dir_ / "FILES" / "FOR.BAT");
    fs::copy_file(dir_ / "for.sh", dir_ / "FILES" / "for.sh");
    for (int i = 0; i < kForFiles; ++i)
      std::ofstream(dir_ / "FILES" / ("F" + std::to_string(i) + ".TXT"));
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// Runs a program in a folder with its output to /dev/null; the wall time in
// milliseconds, or a negative number when it failed.
double run_ms(const std::vector<std::string>& argv, const fs::path& dir,
              const std::string& drives) {
  std::vector<std::string> env{"BRAXOLIN_DRIVES=" + drives, "PATH=/usr/bin:/bin",
                               "HOME=" + dir.string(), "LC_ALL=C"};
  return bx::bench::run_ms(argv, dir, &env);
}

struct Contender {
  const char* name;
  std::vector<std::string> argv;
  std::vector<double> ms;
};

// The contenders take turns for kRounds rounds; the first is ours, and each
// other gives the counter "vs_NAME", the ratio of the medians.
void interleaved(benchmark::State& state, std::vector<Contender> all, const fs::path& dir) {
  std::string drives = "C=" + dir.string();
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      for (size_t k = 0; k < all.size(); ++k) {
        Contender& c = all[(k + static_cast<size_t>(round)) % all.size()];
        double ms = run_ms(c.argv, dir, drives);
        if (ms < 0) {
          state.SkipWithError((std::string(c.name) + " failed").c_str());
          return;
        }
        c.ms.push_back(ms);
      }
    }
    state.SetIterationTime(bx::bench::median(all[0].ms) / 1000);
  }
  double ours = bx::bench::median(all[0].ms);
  state.counters[std::string(all[0].name) + "_ms"] = ours;
  for (size_t k = 1; k < all.size(); ++k) {
    double floor = bx::bench::median(all[k].ms);
    state.counters[std::string(all[k].name) + "_ms"] = floor;
    state.counters["vs_" + std::string(all[k].name)] = ours / floor;
  }
}

void BM_GotoLoop(benchmark::State& state) {
  Scratch s;
  if (s.dir().empty()) return state.SkipWithError("no scratch folder");
  std::string bxcmd = bxcmd_path().string();
  interleaved(state,
              {{"bxcmd", {bxcmd, "LOOP.BAT"}, {}},
               {"dash", {"/bin/dash", "loop.sh"}, {}},
               {"bash", {"/bin/bash", "loop.sh"}, {}}},
              s.dir());
}
BENCHMARK(BM_GotoLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ForOverFiles(benchmark::State& state) {
  Scratch s;
  if (s.dir().empty()) return state.SkipWithError("no scratch folder");
  std::string bxcmd = bxcmd_path().string();
  interleaved(state, {{"bxcmd", {bxcmd, "FOR.BAT"}, {}}, {"bash", {"/bin/bash", "for.sh"}, {}}},
              s.dir() / "FILES");
}
BENCHMARK(BM_ForOverFiles)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
