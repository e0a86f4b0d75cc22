// Real DOS programs: which files are, the DOSBox configuration of a run, the
// message without DOSBox, and a run of a tiny program under DOSBox.
#include "command/dosbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "command/batch.h"
#include "dos/command_line.h"
#include "dos/drives.h"
#include "platform/child.h"
#include "tests/dos_fixture.h"

namespace bx {
namespace {

// A .COM program: creates OUT.TXT in the current directory and writes its
// command tail (the arguments, after a blank) into it, then ends.
const std::string kWriteTail(
    "\xB4\x3C\x31\xC9\xBA\x21\x01\xCD\x21"                          // create OUT.TXT
    "\x89\xC3\xB4\x40\x8A\x0E\x80\x00\x30\xED\xBA\x81\x00\xCD\x21"  // write the tail
    "\xB4\x3E\xCD\x21\xB8\x00\x4C\xCD\x21"                          // close, end with code 0
    "OUT.TXT\0",
    41);

TEST(DosPrograms, WhichFilesAreDosPrograms) {
  test::DosFixture f;
  struct Case {
    const char* name;
    std::string content;
    mode_t mode;
    bool dos;
  } cases[] = {
      {"W.COM", kWriteTail, 0644, true},        {"lower.com", "\xC3", 0644, true},
      {"REAL.EXE", "MZ\x90\x00", 0644, true},   {"TEXT.EXE", "#!/bin/sh\n", 0644, false},
      {"HOST.COM", "#!/bin/sh\n", 0755, false}, {"X.BAT", "@ECHO x\r\n", 0644, false},
  };
  for (const auto& c : cases) {
    f.drive.write(c.name, c.content);
    chmod(f.drive.host(c.name).c_str(), c.mode);
    EXPECT_EQ(dos::is_dos_program(f.drive.host(c.name)), c.dos) << c.name;
  }
}

TEST(DosPrograms, ConfigurationMountsTheDrivesAndRunsOnce) {
  test::DosFixture f;
  std::filesystem::create_directories(f.drive.host("WORK"));
  ASSERT_EQ(dos::change_dir("WORK"), 0);
  f.drive.write("TOOLS/W.COM", kWriteTail);
  std::string why;
  // The command tail as typed: ",", ";" and "=" reach the program as they
  // are (MODE COM1:96,N,8,1), never wrapped in quotes.
  auto conf = dos::dosbox_config(f.drive.host("TOOLS/W.COM"),
                                 " C:\\DOC\\A.TXT 50% \"two words\" COM1:96,N,8,1", &why);
  ASSERT_TRUE(conf) << why;
  std::string root = f.drive.path().string();
  EXPECT_NE(conf->find("[autoexec]\nmount C \"" + root +
                       "\"\nC:\ncd \\WORK\n"
                       "C:\\TOOLS\\W.COM C:\\DOC\\A.TXT 50%% \"two words\" COM1:96,N,8,1\nexit\n"),
            std::string::npos)
      << *conf;
  // A line end in an argument would add a command of its own.
  EXPECT_FALSE(dos::dosbox_config(f.drive.host("TOOLS/W.COM"), " a\r\nDEL *.*", &why));
  // A program outside every drive is reached through a drive of its own.
  auto outside = dos::dosbox_config("/opt/dos/GAME.COM", "", &why);
  ASSERT_TRUE(outside) << why;
  EXPECT_NE(outside->find("mount Y \"/opt/dos\"\n"), std::string::npos) << *outside;
  EXPECT_NE(outside->find("\nY:\\GAME.COM\nexit\n"), std::string::npos) << *outside;
}

TEST(DosPrograms, WithoutDosboxTheMessageSaysWhatToInstall) {
  test::DosFixture f;
  f.drive.write("W.COM", kWriteTail);
  ScopedEnv path("PATH", f.drive.host("nowhere").string());
  dos::BatchOptions o;
  o.console = f.con;
  dos::BatchInterpreter(o).run_line("W hello");
  EXPECT_EQ(f.output(), "Cannot run W: a DOS program (install dosbox to run it)\n");
}

// A DOS program gets the rest of its line as typed, in CP437: "," ";" and
// "=" are no quoting matter, and a line typed in UTF-8 arrives in CP437.
TEST(DosPrograms, TheCommandTailReachesItAsTypedInCp437) {
  test::DosFixture f;
  f.drive.write("W.COM", kWriteTail);
  // A stand-in for DOSBox that keeps the line of its configuration that runs
  // the program.
  f.program("bin/dosbox", "grep -a 'W.COM' \"$2\" > LINE.TXT");
  ScopedEnv path("PATH", f.drive.host("bin").string() + ":/usr/bin:/bin");
  dos::BatchOptions o;
  o.console = f.con;
  dos::BatchInterpreter(o).run_line("W MODE COM1:96,N,8,1 \xC3\xA4rger=1;2");
  EXPECT_EQ(f.drive.read("LINE.TXT"), "C:\\W.COM MODE COM1:96,N,8,1 \x84rger=1;2\n");
}

bool dosbox_installed() {
  for (const std::string& dir : bx::host_path_dirs())
    if (access((dir + "/dosbox").c_str(), X_OK) == 0) return true;
  return false;
}

TEST(DosPrograms, RunInDosboxInTheCurrentDirectory) {
  if (!dosbox_installed())
    GTEST_SKIP() << "dosbox is not installed (Debian package dosbox): no DOS program can run";
  test::DosFixture f;
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  std::filesystem::create_directories(f.drive.host("WORK"));
  f.drive.write("TOOLS/W.COM", kWriteTail);
  dos::BatchOptions o;
  o.console = f.con;
  dos::BatchInterpreter interp(o);
  interp.run_line("CD WORK");
  interp.run_line("C:\\TOOLS\\W hello there");
  EXPECT_EQ(f.drive.read("WORK/OUT.TXT"), " hello there");
  EXPECT_EQ(interp.errorlevel(), 0);
}

}  // namespace
}  // namespace bx
