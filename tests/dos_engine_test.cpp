// The DOS engine with DOS programs of our own (tests/dos/*.s): DOS's
// services over the drive map, loading, screens, keys, and what it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/exe_header.h"
#include "platform/keydecode.h"
#include "platform/keys.h"
#include "tests/dos_engine_fixture.h"

namespace bx {
namespace {

using engine::DosResult;

std::string lines(const std::vector<std::string>& ls) {
  std::string out;
  for (const auto& l : ls) out += l + "\r\n";
  return out;
}

TEST(DosEngine, Int21Services) {
  struct Case {
    const char* program;
    std::vector<std::string> setup;  // further programs on the drive: name, as
    std::string tail;
    std::string output;
    int status;
  } cases[] = {
      {"FILES.COM",
       {},
       "",
       lines({"create OK",
              "write OK",
              "seek OK",
              "read OK",
              "WORLD",
              "000B",
              "close OK",
              "rename OK",
              "open old E0002",
              "find OK",
              "name RENAMED.DAT",
              "find next E0012",
              "attributes OK",
              "mkdir OK",
              "chdir OK",
              "SUB",
              "rmdir OK",
              "delete OK",
              "delete again E0002",
              "unmapped drive E0003",
              "above the root E0003"}),
       0},
      {"MEMORY.COM",
       {},
       "",
       lines({"shrink OK", "allocate OK", "too much E0008", "largest OK", "free largest OK",
              "resize OK", "free OK", "free a non-block E0009"}),
       0},
      {"EXEC.COM",
       {"EXITCODE.COM", "CHILD.COM"},
       "",
       lines({"exec OK", "code 0007", "exec missing E0002"}),
       3},
      {"EXITCODE.COM", {}, " 42", "", 42},
      {"MZRELOC.EXE", {}, "", "Relocated and running\r\n", 42},
      {"HELLO.COM", {}, " ignored", "Hello from DOS\r\n", 0},
  };
  for (const auto& c : cases) {
    test::EngineFixture f;
    f.install(c.program);
    for (size_t i = 0; i + 1 < c.setup.size(); i += 2) f.install(c.setup[i], c.setup[i + 1]);
    DosResult r = f.run(c.program, c.tail);
    EXPECT_EQ(r.kind, DosResult::kEnded) << c.program << ": " << r.why;
    EXPECT_EQ(r.status, c.status) << c.program;
    EXPECT_EQ(f.output(), c.output) << c.program;
  }
}

TEST(DosEngine, FilesAreTheHostsWithDosNames) {
  test::EngineFixture f;
  f.install("FILES.COM");
  f.run("FILES.COM");
  // Created in upper case, as DOS names are; nothing is left behind.
  EXPECT_FALSE(f.drive.exists("TEST.DAT"));
  EXPECT_FALSE(f.drive.exists("RENAMED.DAT"));
  EXPECT_FALSE(f.drive.exists("SUB"));
}

TEST(DosEngine, CommandTailEnvironmentAndFcbs) {
  test::EngineFixture f;
  f.install("TAIL.COM");
  // The tail as typed; text typed at a terminal (UTF-8) reaches the program
  // in CP437.
  DosResult r = f.run("TAIL.COM", " a,b;c=d  \"q r\" \xC3\xA4");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(f.output(), "[ a,b;c=d  \"q r\" \x84]\r\nC:\\TAIL.COM\r\nA          \r\n");
}

TEST(DosEngine, DamagedOrHostileHeadersStartNothing) {
  auto mz = [](std::vector<uint16_t> words, size_t size) {
    std::string f(size, '\0');
    for (size_t i = 0; i < words.size() && 2 * i + 1 < size; ++i) {
      f[2 * i] = static_cast<char>(words[i]);
      f[2 * i + 1] = static_cast<char>(words[i] >> 8);
    }
    f[0] = 'M';
    f[1] = 'Z';
    return f;
  };
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"cut short", std::string("MZ\x10\x00", 4)},
      {"no pages", mz({0, 0, 0, 0, 2}, 64)},
      {"header beyond the file", mz({0, 0, 1, 0, 0x400}, 64)},
      {"header beyond its pages", mz({0, 16, 1, 0, 4}, 64)},
      {"last page count out of range", mz({0, 600, 1, 0, 2}, 64)},
      {"relocations beyond the file", mz({0, 0, 1, 0x4000, 2, 0, 0, 0, 0, 0, 0, 0, 0x20}, 64)},
      {"relocation outside the program",
       mz({0, 64, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0x1C, 0, 0xFFF0, 0xF000}, 64)},
      {"image larger than memory", mz({0, 0, 0xFFFF, 0, 2}, 64)},
  };
  for (const auto& c : cases) {
    test::EngineFixture f;
    f.drive.write("BAD.EXE", c.file);
    DosResult r = f.run("BAD.EXE");
    EXPECT_EQ(r.kind, DosResult::kFailed) << c.what;
    EXPECT_EQ(r.why, "damaged program file") << c.what;
    EXPECT_EQ(f.output(), "") << c.what;
    EXPECT_EQ(f.term.frames(), 0) << c.what;
  }
}

TEST(DosEngine, ProgramsBeyondRealModeAreNamed) {
  auto with_header = [](std::string_view sig) {
    std::string f(0x100, '\0');
    f[0] = 'M';
    f[1] = 'Z';
    f[2] = 0;
    f[4] = 1;  // one page
    f[8] = 4;  // 64-byte header
    f[0x18] = 0x40;
    f[0x3C] = static_cast<char>(0x80);
    f.replace(0x80, sig.size(), sig);
    return f;
  };
  struct Case {
    std::string file;
    DosResult::Kind kind;
    bool dosbox;
  } cases[] = {
      {with_header("LE"), DosResult::kRefused, true},
      {with_header("PE\0\0"), DosResult::kFailed, false},
      {with_header("NE"), DosResult::kFailed, false},
  };
  for (const auto& c : cases) {
    test::EngineFixture f;
    f.drive.write("X.EXE", c.file);
    DosResult r = f.run("X.EXE");
    EXPECT_EQ(r.kind, c.kind) << r.why;
    EXPECT_EQ(r.dosbox, c.dosbox) << r.why;
  }
  test::EngineFixture f;
  f.install("GRAPHICS.COM");
  DosResult r = f.run("GRAPHICS.COM");
  EXPECT_EQ(r.kind, DosResult::kRefused);
  EXPECT_EQ(r.why, "it needs a graphics screen");
  EXPECT_TRUE(r.dosbox);
  EXPECT_FALSE(f.drive.exists("GFX.OUT")) << "it stops at the mode switch";
}

TEST(DosEngine, KeysArriveWithTheirBiosCodes) {
  test::EngineFixture f;
  f.install("KEYS.COM");
  for (int k : {static_cast<int>('a'), static_cast<int>(K_UP), fkey(5), shift_fkey(1),
                static_cast<int>(K_ALT_X), static_cast<int>(K_CTRL_C), static_cast<int>(K_ENTER),
                static_cast<int>(K_ESC)})
    f.term.push_key(k);
  DosResult r = f.run("KEYS.COM");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(f.output(), lines({"1E61", "4800", "3F00", "5400", "2D00", "2E03", "1C0D", "011B"}));
}

TEST(DosEngine, AFullScreenProgramDrawsWithItsColours) {
  test::EngineFixture f;
  f.install("SCREEN.COM");
  f.term.push_key(K_DOWN);
  f.term.push_call([&] {
    EXPECT_EQ(f.row(5).substr(20, 40), std::string(40, '\xCD'));
    EXPECT_EQ(f.row(6).substr(20, 40), "\xBA             DOS BOX                  \xBA");
    EXPECT_EQ(f.row(8).substr(34, 8), "KEY 5000");
    EXPECT_EQ(f.term.frame()[6 * kCols + 34].attr, 0x1E);
    EXPECT_EQ(f.term.cursor().shape, 0) << "the program hid the cursor";
  });
  f.term.push_key(K_ESC);
  DosResult r = f.run("SCREEN.COM");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(f.term.script_empty());
  // It cleared its screen on the way out: nothing is left to print.
  EXPECT_EQ(f.output(), "");
}

TEST(DosEngine, CtrlCReachesTheProgramsHandlers) {
  test::EngineFixture f;
  f.install("BREAK.COM");
  // The keys come once the program waits, its handlers in place.
  f.term.push_call([] {});
  f.term.push_key(K_CTRL_C);
  f.term.push_key('q');
  DosResult r = f.run("BREAK.COM");
  EXPECT_EQ(r.status, 5);
  // DOS echoes ^C, runs the INT 23h handler and reads again; the INT 1Bh
  // handler heard of it as of a Ctrl-Break.
  EXPECT_EQ(f.output(), "^C\r\nnoted 0101\r\n");
  EXPECT_FALSE(r.by_break);
}

TEST(DosEngine, CtrlCWithDosOwnHandlerEndsTheProgramAsABreak) {
  test::EngineFixture f;
  f.install("FILTER.COM");
  f.term.push_call([] {});
  f.term.push_key(K_CTRL_C);
  DosResult r = f.run("FILTER.COM");
  EXPECT_EQ(r.kind, DosResult::kEnded);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.by_break);  // so that a batch file asks whether to go on
  EXPECT_EQ(f.output(), "^C\r\n");
}

// A terminal that gives a key at given polls and nothing in between: the
// program runs a slice between two polls.
class PollingTerminal : public HeadlessTerminal {
 public:
  std::vector<std::pair<int, int>> keys;  // poll number, key
  int polls = 0;
  InputEvent wait_input(int) override {
    ++polls;
    for (auto& [at, key] : keys)
      if (at == polls) return InputEvent{InputEvent::kKey, key, 0, 0, 0};
    if (polls > 100000) throw ScriptEnd();
    return {};
  }
};

TEST(DosEngine, CtrlCTwiceStopsAProgramThatReadsNoKeys) {
  test::EngineFixture f;
  f.install("SPIN.COM");
  PollingTerminal t;
  // The second Ctrl-C comes when the first has waited unread for well over
  // the runaway limit.
  t.keys = {{5, K_CTRL_C}, {10, K_CTRL_C}, {40, K_CTRL_C}};
  engine::DosRun run;
  run.host_path = f.drive.host("SPIN.COM").string();
  run.name = "SPIN";
  run.out = run.console_out = f.console;
  run.terminal = &t;
  DosResult r = engine::run_dos_program(run);
  EXPECT_EQ(r.kind, DosResult::kEnded);
  EXPECT_EQ(r.status, 0);
  EXPECT_GE(t.polls, 40);
  EXPECT_EQ(f.output(), "^C\r\n");
  EXPECT_TRUE(r.by_break);
}

TEST(DosEngine, ConsoleTextReachesATerminalAsUtf8) {
  test::EngineFixture f;
  // A program printing CP437 box and accented characters.
  f.drive.write("BOX.COM", std::string("\xBA\x0C\x01\xB4\x09\xCD\x21\xB8\x00\x4C\xCD\x21"
                                       "\xC9\xCD\xBB \x84\x94\x81\x0D\x0A$",
                                       23));
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  grantpt(master);
  unlockpt(master);
  int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  engine::DosRun run;
  run.host_path = f.drive.host("BOX.COM").string();
  run.name = "BOX";
  run.out = run.console_out = slave;
  run.terminal = &f.term;
  DosResult r = engine::run_dos_program(run);
  EXPECT_EQ(r.status, 0);
  char buf[256];
  ssize_t n = read(master, buf, sizeof buf);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(buf, static_cast<size_t>(n)), "╔═╗ äöü\r\r\n");
  close(slave);
  close(master);
}

}  // namespace
}  // namespace bx
