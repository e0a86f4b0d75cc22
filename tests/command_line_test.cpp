#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "dos/command_line.h"
#include "dos/drives.h"
#include "dos/search_path.h"
#include "platform/child.h"
#include "tests/dos_fixture.h"

namespace bx {
namespace {

using test::DosFixture;

TEST(CommandLine, SplitsOnBlanksWithQuotesHoldingWordsTogether) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"ED.EXE C:\\DOC\\A.TXT", {"ED.EXE", "C:\\DOC\\A.TXT"}},
      {"  a \t b  ", {"a", "b"}},
      {"VIEW \"C:\\My Docs\\a b.txt\" /p", {"VIEW", "C:\\My Docs\\a b.txt", "/p"}},
      {"x\"a b\"y z", {"xa by", "z"}},
      {"a \"\" b", {"a", "", "b"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"unclosed quote", {"unclosed quote"}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(dos::split_args(c.line), c.words) << c.line;
}

TEST(CommandLine, QuotedWordsComeBackWhole) {
  for (std::string w : {"plain", "", "two words", "a\"quote", "x>y", "p|q", "50%", "tab\there"}) {
    std::string line = "PROG " + dos::quote_arg(w) + " next";
    EXPECT_EQ(dos::split_args(line), (std::vector<std::string>{"PROG", w, "next"})) << line;
  }
}

TEST(CommandLine, DrivePathArgumentsBecomeHostPaths) {
  DosFixture f;
  f.drive.write("doc/a.txt", "x");
  std::filesystem::create_directories(f.drive.host("util"));
  ASSERT_EQ(dos::change_dir("C:\\UTIL"), 0);
  std::string root = f.drive.path().string();
  struct Case {
    const char* arg;
    std::string host;
  } cases[] = {
      {"C:\\DOC\\A.TXT", root + "/doc/a.txt"},  // existing names found without regard to case
      {"c:\\doc\\NEW.TXT", root + "/doc/NEW.TXT"},
      {"C:", root + "/util"},  // the drive's current directory
      {"C:\\", root},
      {"A:\\X.TXT", "A:\\X.TXT"},  // no disk in A:
      {"/W", "/W"},
      {"DOC\\A.TXT", "DOC\\A.TXT"},
      {"START", "START"},
  };
  for (const auto& c : cases) EXPECT_EQ(dos::host_arg(c.arg), c.host) << c.arg;
}

TEST(CommandLine, FindsCommandsTheDosWay) {
  DosFixture f;
  f.drive.write("both.exe", "");
  f.drive.write("BOTH.COM", "");
  f.drive.write("Run.Bat", "");
  f.drive.write("readme", "");     // no execute permission, no program extension
  f.drive.write("notes.txt", "");  // the same with an extension
  f.program("braxolin", "");
  f.program("bxdemo", "");
  f.program("tool.sh", "");
  f.program("sub/inner", "");
  f.drive.write("sub/DEEP.EXE", "");
  std::filesystem::create_directories(f.drive.host("folder.exe"));
  f.program("bin/onpath", "");
  f.program("bin/shadowed", "");
  f.program("shadowed", "");
  ScopedEnv path("PATH", f.drive.host("bin").string() + ":/usr/bin:/bin");

  std::string root = f.drive.path().string();
  struct Case {
    const char* name;
    std::string path;  // empty: not found
    bool batch = false;
  } cases[] = {
      {"BOTH", root + "/BOTH.COM"},  // .COM before .EXE
      {"both.exe", root + "/both.exe"},
      {"RUN", root + "/Run.Bat", true},
      {"run.BAT", root + "/Run.Bat", true},
      {"BRAXOLIN", root + "/braxolin"},
      {"BXDEMO.EXE", root + "/bxdemo"},
      {"TOOL.SH", root + "/tool.sh"},
      {"README", ""},
      {"NOTES.TXT", ""},
      {"FOLDER", ""},
      {"SUB\\INNER", root + "/sub/inner"},
      {"C:\\SUB\\DEEP", root + "/sub/DEEP.EXE"},
      {"\\sub\\deep.exe", root + "/sub/DEEP.EXE"},
      {"A:\\BOTH", ""},
      {"/bin/sh", "/bin/sh"},  // a host path given the Linux way
      {"ONPATH", root + "/bin/onpath"},
      {"SHADOWED", root + "/shadowed"},  // the current directory comes before PATH
      {"NOWHERE", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto found = dos::find_command(c.name);
    EXPECT_EQ(found ? found->path : "", c.path) << c.name;
    if (found) {
      EXPECT_EQ(found->batch, c.batch) << c.name;
    }
  }
}

TEST(CommandLine, ExactCaseWinsOverOtherCases) {
  DosFixture f;
  f.program("Mixed", "");
  f.program("MIXED", "");
  auto found = dos::find_command("MIXED");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->path, f.drive.host("MIXED").string());
}

// PATH in DOS form goes back to the host unchanged: a host folder on a
// drive becomes its DOS path and back, one on no drive keeps its form, a
// relative one stays relative; a folder on an unmapped drive is left out of
// what the host gets.
TEST(SearchPath, TheDosFormGoesBackToTheHost) {
  DosFixture f;
  std::string root = f.drive.path().string();
  std::filesystem::create_directories(f.drive.host("bin"));
  ScopedEnv path("PATH", "/usr/bin:" + root + "/bin:.:");
  EXPECT_EQ(dos::dos_search_path(), "/usr/bin;C:\\bin;.");
  dos::hold_search_path_in_dos_form();
  EXPECT_EQ(std::string(std::getenv("PATH")), "/usr/bin;C:\\bin;.");
  EXPECT_EQ(dos::search_dirs(), (std::vector<std::string>{"/usr/bin", root + "/bin", root}));
  setenv("PATH", "A:\\BIN;C:\\TOOLS;/bin", 1);
  std::vector<std::string> env = dos::host_environment();
  EXPECT_NE(std::find(env.begin(), env.end(), "PATH=" + root + "/TOOLS:/bin"), env.end());
}

TEST(RunProgram, EachArgumentIsOneArgvElementAndNoShellSeesIt) {
  DosFixture f;
  f.program("show", test::kPrintArgs);
  std::vector<std::string> argv{
      f.drive.host("show").string(), "two words", "$(touch pwned)", "a;touch pwned2", "`id`", ""};
  EXPECT_EQ(bx::run_program(argv[0], argv, {f.con.in, f.con.out}), 0);
  EXPECT_EQ(f.output(), "[two words][$(touch pwned)][a;touch pwned2][`id`][]\n");
  EXPECT_FALSE(f.drive.exists("pwned"));
  EXPECT_FALSE(f.drive.exists("pwned2"));
}

TEST(RunProgram, ReportsStatusSignalAndFailureToStart) {
  DosFixture f;
  f.program("fails", "exit 7");
  f.program("killed", "kill -TERM $$");
  f.drive.write("plain.exe", "not a program");
  int err = 0;
  auto run = [&](const std::string& rel) {
    std::string p = f.drive.host(rel).string();
    return bx::run_program(p, {p}, {f.con.in, f.con.out}, &err);
  };
  EXPECT_EQ(run("fails"), 7);
  EXPECT_EQ(run("killed"), 128 + SIGTERM);
  EXPECT_EQ(run("plain.exe"), -1);
  EXPECT_EQ(err, EACCES);
}

TEST(RunProgram, ChildGetsInterruptBackWhileTheCallerIgnoresIt) {
  DosFixture f;
  // The child reports its SIGINT disposition: "0" is the default action.
  f.program("sigint", "grep '^SigIgn' /proc/$$/status");
  struct sigaction ign {
  }, old{};
  ign.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ign, &old);
  std::string p = f.drive.host("sigint").string();
  bx::run_program(p, {p}, {f.con.in, f.con.out});
  sigaction(SIGINT, &old, nullptr);
  std::string line = f.output();
  ASSERT_FALSE(line.empty());
  unsigned long long mask = std::stoull(line.substr(line.find(':') + 1), nullptr, 16);
  EXPECT_EQ(mask & (1ULL << (SIGINT - 1)), 0u);
}

}  // namespace
}  // namespace bx
