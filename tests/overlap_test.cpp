#include <gtest/gtest.h>
#include <unistd.h>

#include "dos/drives.h"
#include "runtime/process.h"
#include "runtime/screen.h"
#include "tests/dos_fixture.h"

namespace bx {
namespace {

// The plain terminal of the process, pointed at the fixture's console.
class Overlap : public test::DosFixture {
 public:
  Overlap() : saved_(plain_console()) {
    plain_console() = con;
    DISPOUTAT(0, 0, "menu screen");
    flush_screen();
  }
  ~Overlap() { plain_console() = saved_; }

  test::Harness h;

 private:
  Console saved_;
};

TEST(OverlapRun, HandsTheTerminalOverAndShowsTheScreenAgain) {
  Overlap o;
  o.program("UTIL/viewer", std::string(test::kPrintArgs) + "; exit 3");
  o.drive.write("doc/a.txt", "");
  int frames = o.h.term().frames();
  EXPECT_EQ(OVERLAP("C:\\UTIL\\VIEWER.EXE C:\\DOC\\A.TXT \"two words\"", 600, true), 3);
  EXPECT_EQ(o.output(), "[" + o.drive.host("doc/a.txt").string() + "][two words]\n");
  EXPECT_EQ(o.h.term().suspends(), 1);
  EXPECT_FALSE(o.h.term().suspended());
  EXPECT_GT(o.h.term().frames(), frames);
  EXPECT_EQ(o.h.at(0, 0, 11), "menu screen");
}

TEST(OverlapRun, UnknownProgramIsReportedAndWaitsForAKey) {
  Overlap o;
  EXPECT_EQ(OVERLAP("NOSUCH.EXE file"), -1);
  EXPECT_EQ(o.output(), "Bad command or file name\nPress any key to continue . . .<KEY>\n");
  EXPECT_EQ(o.keys_read, 1);
  EXPECT_FALSE(o.h.term().suspended());
}

TEST(OverlapRun, EmptyCommandLineRunsTheUsersShell) {
  Overlap o;
  o.program("fakeshell", "echo shell; exit 4");
  ScopedEnv shell("SHELL", o.drive.host("fakeshell").string());
  EXPECT_EQ(OVERLAP("  "), 4);
  EXPECT_EQ(o.output(), "shell\n");
}

TEST(OverlapRun, BatchFileCannotMoveTheCurrentDirectory) {
  Overlap o;
  o.program("UTIL/show", test::kPrintArgs);
  o.batch("VIEW.BAT", {"@ECHO OFF", "CD \\UTIL", "SHOW %1"});
  std::string cwd = std::filesystem::current_path();
  EXPECT_EQ(OVERLAP("VIEW.BAT \"a > b\""), 0);
  EXPECT_EQ(o.output(), "[a > b]\n");
  EXPECT_EQ(dos::current_dir(), "");
  EXPECT_EQ(std::filesystem::current_path(), cwd);
}

}  // namespace
}  // namespace bx
