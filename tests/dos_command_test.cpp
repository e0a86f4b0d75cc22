// Real DOS programs run by the command interpreter: which files are DOS
// programs, the command tail, standard input and output through "<", ">"
// and "|", the errorlevel, and DOSBox as the way out for graphics, with
// its scratch folder gone whatever ends it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "command/batch.h"
#include "command/dos_program.h"
#include "command/dosbox.h"
#include "dos/drives.h"
#include "engine/program_file.h"
#include "platform/child.h"
#include "platform/environment.h"
#include "tests/dos_engine_fixture.h"
#include "tests/dos_fixture.h"

namespace bx {
namespace {

struct DosCommands : ::testing::Test {
  test::DosFixture f;
  void install(const std::string& name, const std::string& as = {}) {
    f.drive.write(as.empty() ? name : as, test::dos_program_file(name));
  }
  dos::BatchInterpreter interp() {
    dos::BatchOptions o;
    o.console = f.con;
    return dos::BatchInterpreter(o);
  }
};

TEST_F(DosCommands, WhichFilesAreDosPrograms) {
  struct Case {
    const char* name;
    std::string content;
    mode_t mode;
    bool dos;
  } cases[] = {
      {"W.COM", "\xC3", 0644, true},
      {"lower.com", "\xC3", 0644, true},
      {"REAL.EXE", "MZ\x90\x00", 0644, true},
      {"TEXT.EXE", "#!/bin/sh\n", 0644, false},
      {"HOST.COM", "#!/bin/sh\n", 0755, false},
      {"X.BAT", "@ECHO x\r\n", 0644, false},
  };
  for (const auto& c : cases) {
    f.drive.write(c.name, c.content);
    chmod(f.drive.host(c.name).c_str(), c.mode);
    EXPECT_EQ(engine::is_dos_program(f.drive.host(c.name)), c.dos) << c.name;
  }
}

TEST_F(DosCommands, TheTailIsTheTextAfterTheName) {
  struct Case {
    const char* text;
    const char* tail;
  } cases[] = {
      {"TAIL a,b;c=d  \"q r\"", " a,b;c=d  \"q r\""},
      {"  TAIL", ""},
      {"\"C:\\MY DIR\\TAIL.COM\" x", " x"},
      {"TAIL\t/X", "\t/X"},
  };
  for (const auto& c : cases) EXPECT_EQ(dos::command_tail(c.text), c.tail) << c.text;
  install("TAIL.COM");
  interp().run_line("TAIL a,b;c=d \"q r\"");
  EXPECT_EQ(f.output(), "[ a,b;c=d \"q r\"]\r\nC:\\TAIL.COM\r\nA          \r\n");
}

TEST_F(DosCommands, FiltersReadAndWriteRedirectionsAndPipes) {
  install("FILTER.COM");
  f.drive.write("IN.TXT", "first line\r\nsecond \x84 line\r\n");
  f.batch("F.BAT", {"@ECHO OFF", "FILTER < IN.TXT > OUT1.TXT", "TYPE IN.TXT | FILTER > OUT2.TXT",
                    "FILTER < IN.TXT | FILTER | FILTER >> OUT2.TXT", "ECHO piped | FILTER"});
  auto i = interp();
  i.run_batch(f.drive.host("F.BAT"), {"F"});
  // Bytes pass unchanged, CP437 included.
  EXPECT_EQ(f.drive.read("OUT1.TXT"), "FIRST LINE\r\nSECOND \x84 LINE\r\n");
  EXPECT_EQ(f.drive.read("OUT2.TXT"),
            "FIRST LINE\r\nSECOND \x84 LINE\r\n"
            "FIRST LINE\r\nSECOND \x84 LINE\r\n");
  EXPECT_EQ(f.output(), "PIPED\r\n");
  EXPECT_EQ(i.errorlevel(), 0);
}

TEST_F(DosCommands, AFilterBetweenHostPrograms) {
  install("FILTER.COM");
  f.program("GEN", "printf 'abc\\n'");
  f.program("CNT", "wc -c | tr -d ' '");
  interp().run_line("GEN | FILTER | CNT");
  EXPECT_EQ(f.output(), "4\n");
}

TEST_F(DosCommands, IfErrorlevelAfterADosProgram) {
  install("EXITCODE.COM");
  f.batch("E.BAT", {"@ECHO OFF", "EXITCODE 3", "IF ERRORLEVEL 4 ECHO four",
                    "IF ERRORLEVEL 3 ECHO three", "EXITCODE 0", "IF NOT ERRORLEVEL 1 ECHO zero"});
  interp().run_batch(f.drive.host("E.BAT"), {"E"});
  EXPECT_EQ(f.output(), "three\nzero\n");
}

TEST_F(DosCommands, WhatTheEngineRefusesNamesDosbox) {
  install("GRAPHICS.COM");
  f.drive.write("BAD.EXE", std::string("MZ\x00\x00\x00\x00", 6) + std::string(64, '\0'));
  ScopedEnv display("DISPLAY", "");
  ScopedEnv wayland("WAYLAND_DISPLAY", "");
  ScopedEnv video("SDL_VIDEODRIVER", "");
  auto i = interp();
  i.run_line("GRAPHICS");
  i.run_line("BAD");
  EXPECT_EQ(f.output(),
            "Cannot run GRAPHICS: it needs a graphics screen; DOSBox can run it, in a window on a "
            "graphical display.\n"
            "Cannot run BAD: damaged program file\n");
  EXPECT_FALSE(f.drive.exists("GFX.OUT"));
}

TEST_F(DosCommands, DosboxConfigurationMountsTheDrivesAndRunsOnce) {
  std::filesystem::create_directories(f.drive.host("WORK"));
  ASSERT_EQ(dos::change_dir("WORK"), 0);
  f.drive.write("TOOLS/W.COM", "\xC3");
  std::string why;
  auto conf =
      dos::dosbox_config(f.drive.host("TOOLS/W.COM"), " C:\\DOC\\A.TXT 50% \"two words\"", &why);
  ASSERT_TRUE(conf) << why;
  std::string root = f.drive.path().string();
  EXPECT_NE(conf->find("[autoexec]\nmount C \"" + root +
                       "\"\nC:\ncd \\WORK\n"
                       "C:\\TOOLS\\W.COM C:\\DOC\\A.TXT 50%% \"two words\"\nexit\n"),
            std::string::npos)
      << *conf;
  // A line end in the tail would add a command of its own.
  EXPECT_FALSE(dos::dosbox_config(f.drive.host("TOOLS/W.COM"), " a\r\nDEL *.*", &why));
  auto outside = dos::dosbox_config("/opt/dos/GAME.COM", "", &why);
  ASSERT_TRUE(outside) << why;
  EXPECT_NE(outside->find("mount Y \"/opt/dos\"\n"), std::string::npos) << *outside;
  EXPECT_NE(outside->find("\nY:\\GAME.COM\nexit\n"), std::string::npos) << *outside;
}

TEST_F(DosCommands, ScratchFoldersOfEndedRunsAreSwept) {
  std::string tmp = f.drive.host("tmp").string();
  std::filesystem::create_directories(tmp);
  // A process that is gone: a child reaped at once.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  std::string dead = tmp + "/bxdosbox." + std::to_string(gone) + ".abc123";
  std::string alive = tmp + "/bxdosbox." + std::to_string(getpid()) + ".def456";
  std::string other = tmp + "/bxdosboxes";
  for (const auto& d : {dead, alive, other}) std::filesystem::create_directories(d + "/.dosbox");
  dos::sweep_dosbox_scratch(tmp);
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(alive));
  EXPECT_TRUE(std::filesystem::exists(other));
}

bool dosbox_installed() {
  for (const std::string& dir : host_path_dirs())
    if (access((dir + "/dosbox").c_str(), X_OK) == 0) return true;
  return false;
}

TEST_F(DosCommands, GraphicsRunInDosboxWhenThereIsAWindow) {
  if (!dosbox_installed()) GTEST_SKIP() << "dosbox is not installed (Debian package dosbox)";
  install("GRAPHICS.COM");
  std::string tmp = f.drive.host("tmp").string();
  std::filesystem::create_directories(tmp);
  ScopedEnv tmpdir("TMPDIR", tmp);
  ScopedEnv video("SDL_VIDEODRIVER", "dummy");
  ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
  auto i = interp();
  i.run_line("GRAPHICS");
  EXPECT_TRUE(f.drive.exists("GFX.OUT"));
  EXPECT_EQ(f.output(), "") << "DOSBox's banner and log stay out of the console";
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

TEST_F(DosCommands, ASignalEndsDosboxAndItsScratchFolder) {
  if (!dosbox_installed()) GTEST_SKIP() << "dosbox is not installed (Debian package dosbox)";
  install("GRAPHICS.COM");
  std::string tmp = f.drive.host("tmp").string();
  std::filesystem::create_directories(tmp);
  // GRAPHICS with a tail waits for ever in its graphics mode.
  f.batch("G.BAT", {"GRAPHICS wait"});
  pid_t pid = fork();
  if (pid == 0) {
    setenv("TMPDIR", tmp.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("BRAXOLIN_DRIVES", ("C=" + f.drive.path().string()).c_str(), 1);
    execl(BX_BINARY_DIR "/bxcmd", "bxcmd", "G.BAT", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(pid, 0);
  // Until DOSBox has started: its banner is in its log in the scratch
  // folder.
  bool started = false;
  for (int i = 0; i < 200 && !started; ++i) {
    usleep(50000);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(tmp))
      if (std::filesystem::file_size(e.path() / "dosbox.log", ec) > 0 && !ec) started = true;
  }
  EXPECT_TRUE(started);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(std::filesystem::is_empty(tmp));
}

}  // namespace
}  // namespace bx
