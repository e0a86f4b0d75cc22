// Real DOS programs: a small .COM from start to end through bxcmd, against
// bxcmd starting a small host program (the floor) and against DOSBox
// running the same .COM (skipped when DOSBox is not installed); and the
// engine's speed, in instructions per second of a tight loop (COUNT.COM).
// Goal: the .COM within 1.5 times the floor, and far below DOSBox.
//
// bxcmd and the DOS programs are taken from the build tree this benchmark
// belongs to (tests/dos holds the programs).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/run_program.h"
#include "bench/scratch.h"
#include "bench/timing.h"
#include "dos/drives.h"
#include "engine/engine.h"
#include "platform/child.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kCountInstructions = 13107503;

fs::path build_dir() {
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

// Drive C: with HELLO.COM, COUNT.COM and STUB, a host program that does
// nothing.
struct Drive {
  fs::path dir;
  Drive() {
    dir = bx::bench::scratch_dir("bxdosbench");
    for (const char* p : {"HELLO.COM", "COUNT.COM"})
      fs::copy_file(build_dir() / "tests/dos" / p, dir / p);
    fs::create_symlink("/bin/true", dir / "STUB");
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

double g_floor_ms = 0;

// Runs a program to its end with its output thrown away and env added to
// this process's environment; false when it could not be started.
bool run(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<std::string> all(env);
  for (char** e = environ; *e; ++e) all.emplace_back(*e);
  return bx::bench::run_ms(argv, drive().dir, &all, false) >= 0;
}

std::vector<std::string> bxcmd_env() {
  return {"BRAXOLIN_DRIVES=C=" + drive().dir.string()};
}

void BM_BxcmdRunsHostProgram(benchmark::State& state) {
  bx::bench::Timed t(state, nullptr, "", &g_floor_ms);
  std::string bxcmd = (build_dir() / "bxcmd").string();
  for (auto _ : state) {
    t.start();
    if (!run({bxcmd, "/C", "STUB"}, bxcmd_env())) state.SkipWithError("cannot start bxcmd");
    t.stop();
  }
}
BENCHMARK(BM_BxcmdRunsHostProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_BxcmdRunsDosProgram(benchmark::State& state) {
  bx::bench::Timed t(state, &g_floor_ms);
  std::string bxcmd = (build_dir() / "bxcmd").string();
  for (auto _ : state) {
    t.start();
    if (!run({bxcmd, "/C", "HELLO"}, bxcmd_env())) state.SkipWithError("cannot start bxcmd");
    t.stop();
  }
}
BENCHMARK(BM_BxcmdRunsDosProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_DosboxRunsDosProgram(benchmark::State& state) {
  std::string dosbox;
  for (const std::string& dir : bx::host_path_dirs())
    if (access((dir + "/dosbox").c_str(), X_OK) == 0) dosbox = dir + "/dosbox";
  if (dosbox.empty()) {
    state.SkipWithError("DOSBox is not installed (Debian package dosbox): nothing to compare");
    return;
  }
  bx::bench::Timed t(state, &g_floor_ms);
  std::string mount = "mount c \"" + drive().dir.string() + "\"";
  for (auto _ : state) {
    t.start();
    if (!run({dosbox, "-c", mount, "-c", "c:", "-c", "HELLO", "-c", "exit"},
             {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + drive().dir.string()}))
      state.SkipWithError("cannot start DOSBox");
    t.stop();
  }
}
BENCHMARK(BM_DosboxRunsDosProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EngineInstructionsPerSecond(benchmark::State& state) {
  std::string err;
  bx::dos::init_drives(("C=" + drive().dir.string()).c_str(), nullptr, &err);
  int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  double seconds = 0;
  for (auto _ : state) {
    bx::engine::DosRun r;
    r.host_path = (drive().dir / "COUNT.COM").string();
    r.name = "COUNT";
    r.in = r.console_in = null_fd;
    r.out = r.console_out = null_fd;
    auto start = std::chrono::steady_clock::now();
    bx::engine::run_dos_program(r);
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(s);
    seconds += s;
  }
  close(null_fd);
  if (seconds > 0)
    state.counters["instructions_per_second"] =
        kCountInstructions * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_EngineInstructionsPerSecond)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
