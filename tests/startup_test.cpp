// The start-up of the menu system: the batch files, the command line, the
// first run, the index reset, the DOS version box and a second run in the
// same directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/menutable.h"
#include "core/shared.h"
#include "dos/drives.h"
#include "dos/login_start.h"
#include "native/sysinfo.h"
#include "platform/environment.h"
#include "platform/hostfile.h"
#include "run/braxolin.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/set.h"
#include "runtime/tables.h"
#include "tests/full_disk.h"
#include "tests/harness.h"
#include "tests/pty.h"

namespace bx {
namespace {

namespace fs = std::filesystem;
using End = test::Harness::End;

const char kStartText[] = "CLS\r\nECHO Type MENU to activate Braxolin\r\n\r\n";
const char kAdded[] = "\r\n\r\nMENU\r\n\r\n";

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    set_dos_version(6, 22);
    // Every run-time error fails the test, with its record.
    ERRORBLOCK([](const ErrorRecord& r) -> ErrorAnswer { throw RtError(r); });
  }
  void TearDown() override {
    DBCLOSEALL();
    set_dos_version(6, 22);
  }

  test::Harness::Outcome start(const std::vector<std::string>& args) {
    return h.run([&] { BRAXOLIN(args); });
  }

  // Checks, when the program next waits, that the message box shows these
  // lines where a box of them stands: centred on the first line's width, a
  // single text on row 12, a list of n lines from row 13 - (n + 1) / 2.
  void expect_box(const std::vector<std::string>& lines, bool single = false) {
    int col = 40 - (static_cast<int>(lines[0].size()) + 1) / 2;
    int row = single ? 12 : 13 - (static_cast<int>(lines.size()) + 1) / 2;
    h.then([this, lines, row, col] {
      for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(h.at(row + static_cast<int>(i), col, static_cast<int>(lines[i].size())),
                  lines[i]);
    });
  }

  // Checks, when the program next waits, that each text stands on some row
  // of the screen.
  void expect_said(const std::vector<std::string>& texts) {
    h.then([this, texts] {
      std::string screen = h.text();
      for (const auto& t : texts)
        EXPECT_NE(screen.find(t), std::string::npos) << t << "\n" << screen;
    });
  }

  test::Harness h;
  test::TempDrive drive;
};

TEST_F(Startup, WithoutStartWritesTheBatchFilesAndThePrompt) {
  struct Case {
    const char* folder;  // below C:\, "" for the root
    const char* cd;
    std::vector<std::string> args;
  } cases[] = {
      {"", "CD \\", {}},
      {"APPS/BRAX", "CD \\APPS\\BRAX", {"//E0", "menu"}},
      {"My Apps/50%1", "CD \"\\My Apps\\50%%1\"", {"stop"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    std::string dir = *c.folder ? std::string(c.folder) + "/" : "";
    fs::create_directories(drive.host(dir));
    std::string dos = "C:\\" + std::string(c.folder);
    for (char& ch : dos)
      if (ch == '/') ch = '\\';
    ASSERT_EQ(dos::change_dir(dos), 0);
    EXPECT_EQ(start(c.args).how, End::kReturned);
    EXPECT_EQ(drive.read("MENU.BAT"), std::string("ECHO OFF\r\nC:\r\n") + c.cd +
                                          "\r\nBRAXOLIN //E0 //BC START %1 %2\r\nBX_RUN\r\n");
    EXPECT_EQ(drive.read(dir + "BX_RUN.BAT"), kStartText);
    ASSERT_FALSE(h.term().console().empty());
    EXPECT_EQ(h.term().console().back(), "Type MENU to execute Braxolin!");
    EXPECT_FALSE(drive.exists(dir + "BRAXOLIN.DEF"));
  }
}

TEST_F(Startup, MenuBatThatCannotBeWrittenSaysSo) {
  fs::create_directories(drive.host("MENU.BAT"));  // a folder in its place
  expect_box({"Unable to execute!"}, true);
  h.key(' ');
  EXPECT_EQ(start({}).how, End::kReturned);
  EXPECT_EQ(drive.read("BX_RUN.BAT"), kStartText);
}

TEST_F(Startup, FirstStartCreatesTheTableAndAsksFirstRunQuestions) {
  // Box of two lines whose first has 44 characters: text from column 18.
  expect_box({"Do you want Braxolin to start automatically",
              "when you switch on your computer?       Y/N"});
  h.then([] { EXPECT_EQ(G.H, 905); });
  h.key('y');
  // What was written where: the start-up file of DOS, and the login file,
  // which is what starts the menu on Linux.
  expect_said({"No AUTOEXEC.BAT found, created a new one",
               "Linux reads no AUTOEXEC.BAT: the menu starts at login",
               "from a Braxolin block added at the end of", "/.profile"});
  h.then([] { EXPECT_EQ(G.H, 905); });
  h.key(' ');
  h.then([] { EXPECT_EQ(G.H, 902); });  // the main screen waits
  EXPECT_EQ(start({"//E0", "//BC", "START"}).how, End::kScriptEnd);
  EXPECT_TRUE(h.term().script_empty());  // no tutorial question without the tutorial
  EXPECT_EQ(drive.read("AUTOEXEC.BAT"), kAdded);
  EXPECT_FALSE(drive.exists("AUTOEXEC.BAK"));
  EXPECT_EQ(fs::file_size(drive.host("BRAXOLIN.DEF")), 257u + 19 * 344 + 1);
  EXPECT_TRUE(drive.exists("BRAXOLIN.PTR"));
  EXPECT_EQ(drive.read("BX_RUN.BAT"), kStartText);
  EXPECT_FALSE(drive.exists("MENU.BAT"));
  EXPECT_EQ(G.CMD_LINE2, "MAIN MENU");
  EXPECT_EQ(G.CHOICE, 1);
  EXPECT_TRUE(h.term().console().empty());
}

TEST_F(Startup, FirstRunKeepsAutoexecAsBackupAndOffersTheTutorial) {
  const std::string old = "PATH C:\\DOS\r\nPROMPT $P$G\r\n";
  struct Case {
    int answer;
    std::string bat;
    bool backup;
  } cases[] = {{'Y', old + kAdded, true}, {'n', old, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    for (const char* f : {"BRAXOLIN.DEF", "AUTOEXEC.BAK", ".profile"}) fs::remove(drive.host(f));
    drive.write(".profile", "PATH=$HOME/bin:$PATH\n");
    drive.write("AUTOEXEC.BAT", old);
    drive.write("bxdemo.exe", "");
    h.key(c.answer);
    if (c.backup) {
      expect_said({"AUTOEXEC.BAT updated, saved to AUTOEXEC.BAK", "added at the end of"});
      h.key(' ');
    }
    expect_box({"Do you wish to view the ", "tutorial Slide Show? Y/N"});
    h.then([] { EXPECT_EQ(G.H, 907); });
    h.key('n');
    EXPECT_EQ(start({"START"}).how, End::kScriptEnd);
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(drive.read("AUTOEXEC.BAT"), c.bat);
    EXPECT_EQ(drive.exists("AUTOEXEC.BAK"), c.backup);
    // Y also starts the menu at login (the test's home is the drive); N
    // leaves the login file as it was.
    std::string profile = drive.read(".profile");
    EXPECT_EQ(profile.starts_with("PATH=$HOME/bin:$PATH\n"), true);
    EXPECT_EQ(profile.find("# >>> Braxolin: start the menu at login") != std::string::npos,
              c.backup);
    if (c.backup) {
      EXPECT_EQ(drive.read("AUTOEXEC.BAK"), old);
    }
  }
}

TEST_F(Startup, LoginStartBlockIsAddedOnceAndRunsMenuOnlyInAnInteractiveLogin) {
  drive.write(".profile", "PATH=$HOME/bin:$PATH");
  dos::LoginStart first = dos::add_login_start();
  EXPECT_EQ(first.path, drive.host(".profile").string());
  EXPECT_EQ(first.error, 0);
  EXPECT_FALSE(first.replaced);
  EXPECT_TRUE(dos::add_login_start().replaced);
  std::string profile = drive.read(".profile");
  EXPECT_TRUE(profile.starts_with("PATH=$HOME/bin:$PATH\n\n# >>> Braxolin")) << profile;
  size_t at = profile.find(dos::kLoginStartMark);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(profile.find(dos::kLoginStartMark, at + 1), std::string::npos);  // once
  // Read by a shell that is not interactive, or started from the menu, or
  // not at a terminal, it runs nothing.
  drive.write("bin/menu", "#!/bin/sh\necho started >> \"$HOME/ran\"\n");
  fs::permissions(drive.host("bin/menu"), fs::perms::owner_all);
  std::string shell =
      "PATH=\"" + drive.host("bin").string() + ":$PATH\" HOME=\"" + drive.path().string() + "\" ";
  for (const std::string how :
       {"sh -c '. ./.profile' </dev/null", "BRAXOLIN_MENU=1 sh -i -c '. ./.profile' </dev/null",
        "sh -i -c '. ./.profile' </dev/null >/dev/null 2>&1"})
    EXPECT_EQ(std::system((shell + how).c_str()), 0) << how;
  EXPECT_FALSE(drive.exists("ran"));
}

// A second installation (or a trial run before the real one) answered Y as
// well: its block takes the place of the one there, so that the login
// starts the installation answered last, once; the user's lines around it
// stay.
TEST_F(Startup, LoginStartBlockOfAnotherInstallIsReplaced) {
  drive.write(".profile", "umask 022\n");
  {
    ScopedEnv drives("BRAXOLIN_DRIVES", "C=/srv/trial/drive");
    ASSERT_EQ(dos::add_login_start().error, 0);
  }
  drive.write(".profile", drive.read(".profile") + "export EDITOR=nano\n");
  dos::LoginStart again = dos::add_login_start();
  EXPECT_TRUE(again.replaced);
  std::string profile = drive.read(".profile");
  EXPECT_EQ(profile.find("/srv/trial"), std::string::npos) << profile;
  EXPECT_TRUE(profile.starts_with("umask 022\n\n# >>> Braxolin")) << profile;
  EXPECT_TRUE(profile.ends_with("# <<< Braxolin <<<\nexport EDITOR=nano\n")) << profile;
  EXPECT_NE(profile.find("cd '" + drive.path().string() + "'"), std::string::npos) << profile;
  // A login file kept elsewhere through a link: the file it names changes,
  // the link stays.
  drive.write("dotfiles/profile", "umask 022\n");
  fs::remove(drive.host(".profile"));
  fs::create_symlink(drive.host("dotfiles/profile"), drive.host(".profile"));
  ASSERT_EQ(dos::add_login_start().error, 0);
  EXPECT_TRUE(fs::is_symlink(drive.host(".profile")));
  EXPECT_NE(drive.read("dotfiles/profile").find(dos::kLoginStartMark), std::string::npos);
}

// A login file that cannot be written is said in the box after Y, with
// the host's words; the menu goes on.
TEST_F(Startup, LoginFileThatCannotBeWrittenIsReported) {
  fs::create_directories(drive.host(".profile"));  // a folder in its place
  expect_box({"Do you want Braxolin to start automatically",
              "when you switch on your computer?       Y/N"});
  h.key('y');
  expect_said({"Unable to write the login start into", "/.profile", "(DOS Error 5)"});
  h.key(' ');
  h.then([] { EXPECT_EQ(G.H, 902); });
  EXPECT_EQ(start({"START"}).how, End::kScriptEnd);
  EXPECT_EQ(drive.read("AUTOEXEC.BAT"), kAdded);
}

TEST_F(Startup, CommandLineGivesMenuAndButton) {
  MENU_MAKE();
  // Checked while the main screen waits for the first key.
  struct Case {
    std::vector<std::string> args;
    const char* menu;
    int button;
    int highlighted;
  } cases[] = {
      {{"start"}, "MAIN MENU", 1, 1},
      {{"START", "DOS^UTILITIES", "0"}, "DOS UTILITIES", 1, 1},
      {{"START", "utilities", "x"}, "UTILITIES", 1, 1},
      {{"//E0", "//BC", "START", "DOS^FUNCTIONS", "3"}, "DOS FUNCTIONS", 3, 3},
      // The file handler opens first; the main menu follows it.
      {{"Start", "INTERNAL^02", "2"}, "MAIN MENU", 2, 2},
      {{"START", "DOS^UTILITIES"}, "DOS UTILITIES", 1, 1},
      {{"START", "UTILITIES", "25"}, "UTILITIES", 25, 1},  // the menu engine checks the range
      {{"START", "UTILITIES", "99999999999"}, "UTILITIES", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    EXPECT_EQ(start(c.args).how, End::kScriptEnd);
    EXPECT_EQ(G.CMD_LINE2, c.menu);
    EXPECT_EQ(G.CMD_LINE3, c.button);
    EXPECT_EQ(G.CHOICE, c.highlighted);
    EXPECT_EQ(G.CMD_LINE1.value_or(""), c.args[c.args.size() > 3 ? 2 : 0]);
  }
}

TEST_F(Startup, FreshStartRebuildsTheIndexAndARestartKeepsIt) {
  MENU_MAKE();
  ASSERT_EQ(start({"START"}).how, End::kScriptEnd);
  // A second name for the index tells whether a later run replaced it.
  fs::create_hard_link(drive.host("BRAXOLIN.PTR"), drive.host("MARK"));
  ASSERT_EQ(start({"START", "UTILITIES", "2"}).how, End::kScriptEnd);
  EXPECT_EQ(fs::hard_link_count(drive.host("BRAXOLIN.PTR")), 2u);
  ASSERT_EQ(start({"START"}).how, End::kScriptEnd);
  EXPECT_EQ(fs::hard_link_count(drive.host("BRAXOLIN.PTR")), 1u);
}

// Every start makes the same BX_RUN.BAT: one that holds the start lines
// already is left as it is; one left by a launch is replaced.
TEST_F(Startup, BxRunBatIsRewrittenOnlyWhenItsLinesChange) {
  MENU_MAKE();
  ASSERT_EQ(start({"START"}).how, End::kScriptEnd);
  // A second name tells whether a later start replaced the file.
  fs::create_hard_link(drive.host("BX_RUN.BAT"), drive.host("MARK"));
  ASSERT_EQ(start({"START"}).how, End::kScriptEnd);
  EXPECT_EQ(fs::hard_link_count(drive.host("BX_RUN.BAT")), 2u);
  drive.write("BX_RUN.BAT", "CALL GAME.EXE\r\nC:\r\nMENU GAMES 1\r\n");
  ASSERT_EQ(start({"START"}).how, End::kScriptEnd);
  EXPECT_EQ(fs::hard_link_count(drive.host("BX_RUN.BAT")), 1u);
  EXPECT_EQ(drive.read("BX_RUN.BAT"), kStartText);
}

TEST_F(Startup, FullDiskRunsTheMenuWithTheIndexInMemory) {
  MENU_MAKE();
  test::Harness::Outcome out;
  {
    test::FullDisk full(0);
    expect_box({"The disk is full: the menu index BRAXOLIN.PTR",
                "cannot be written, so the menu runs without it."});
    h.key(' ').then([&] {
      EXPECT_EQ(h.at(4, 7, 13), "DOS Utilities");
      EXPECT_EQ(h.at(4, 32, 13), "DOS Functions");
    });
    h.key(K_ESC).key('y');
    out = start({"START"});
  }
  EXPECT_EQ(out.how, End::kExit);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_TRUE(h.term().script_empty());
  EXPECT_FALSE(drive.exists("BRAXOLIN.PTR"));
}

TEST_F(Startup, BxRunBatThatCannotBeRewrittenNeverKeepsTheLastLaunch) {
  MENU_MAKE();
  ASSERT_EQ(start({"START"}).how, End::kScriptEnd);  // the index is built
  const std::string launch = "CALL GAME.EXE\r\nC:\r\nMENU GAMES 1\r\n";
  fs::path outside = drive.path().string() + ".outside";
  struct Case {
    const char* what;
    bool link;
    const char* said;
  } cases[] = {
      {"a file", false, "so it was emptied."},
      {"a link", true, "so it was removed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(drive.host("BX_RUN.BAT"));
    if (c.link) {
      std::ofstream(outside, std::ios::binary) << launch;
      fs::create_symlink(outside, drive.host("BX_RUN.BAT"));
    } else {
      drive.write("BX_RUN.BAT", launch);
    }
    {
      test::FullDisk full(0);
      expect_box({"BX_RUN.BAT could not be written:", "The disk is full (DOS Error 39),", c.said});
      h.key(' ').key(K_ESC).key('y');
      EXPECT_EQ(start({"START", "MAIN^MENU", "1"}).how, End::kExit);
    }
    EXPECT_TRUE(h.term().script_empty());
    if (c.link) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(drive.host("BX_RUN.BAT"))));
      std::ifstream in(outside, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), launch);
    } else {
      EXPECT_EQ(drive.read("BX_RUN.BAT"), "");
    }
  }
  fs::remove(outside);
}

TEST_F(Startup, OldDosShowsTheBoxAndEnds) {
  set_dos_version(3, 20);
  expect_box({"Braxolin requires DOS version 3.3 or higher!", " ",
              "Please update your DOS version, this program",
              "will not work using the current system!"});
  h.key('x');
  test::Harness::Outcome out = start({"START"});
  EXPECT_EQ(out.how, End::kExit);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_FALSE(drive.exists("BX_RUN.BAT"));
  EXPECT_FALSE(drive.exists("BRAXOLIN.DEF"));
}

TEST_F(Startup, SecondRunInTheSameDirectoryChangesNothing) {
  {
    bx::FolderLock first_run;
    ASSERT_EQ(first_run.acquire(drive.path().string()), 0);
    for (const auto& args : {std::vector<std::string>{"START"}, std::vector<std::string>{}}) {
      expect_box({"Braxolin is already running in this directory!", " ", "Press any key ..."});
      h.key(' ');
      test::Harness::Outcome out = start(args);
      EXPECT_EQ(out.how, End::kExit);
      EXPECT_EQ(out.exit_code, 1);
      EXPECT_TRUE(fs::is_empty(drive.path()));
    }
  }
  EXPECT_EQ(start({}).how, End::kReturned);
  EXPECT_TRUE(drive.exists("BX_RUN.BAT"));
}

TEST_F(Startup, DamagedMenuTableIsReportedAndKept) {
  MENU_MAKE();
  std::string bytes = drive.read("BRAXOLIN.DEF");
  bytes.resize(bytes.size() - 400);  // the last rows cut off
  drive.write("BRAXOLIN.DEF", bytes);
  try {
    start({"START"});
    FAIL() << "no error";
  } catch (const RtError& e) {
    EXPECT_EQ(e.record().gencode, EG_CORRUPTION);
    EXPECT_EQ(e.record().filename, "BRAXOLIN.DEF");
    EXPECT_EQ(*e.record().description, "Damaged table (record count beyond the end of the file)");
  }
  EXPECT_EQ(drive.read("BRAXOLIN.DEF"), bytes);
}

TEST_F(Startup, ATableOfAnotherShapeIsNoMenuTable) {
  struct Case {
    DbStruct fields;
    const char* why;
  } cases[] = {
      {{{"NAME", 'C', 30, 0}, {"PHONE", 'C', 12, 0}}, "field MENU is missing"},
      {{{"MENU", 'C', 16, 0}, {"SHORT", 'C', 16, 0}, {"LONG", 'C', 46, 0}, {"EXEC", 'C', 128, 0}},
       "field PASS is missing"},
      {{{"MENU", 'N', 5, 0}}, "field MENU is not a character field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(DBCREATE(MENU_TABLE, c.fields));
    std::string bytes = drive.read(MENU_TABLE);
    try {
      start({"START"});
      ADD_FAILURE() << "no error";
    } catch (const RtError& e) {
      EXPECT_EQ(e.record().gencode, EG_CORRUPTION);
      EXPECT_EQ(e.record().filename, "BRAXOLIN.DEF");
      EXPECT_EQ(*e.record().description, std::string("BRAXOLIN.DEF is not a menu table: ") + c.why);
    }
    DBCLOSEALL();
    EXPECT_EQ(drive.read(MENU_TABLE), bytes);
    EXPECT_FALSE(drive.exists(MENU_INDEX));
  }
}

TEST_F(Startup, RunSettingsKeysAndMonochrome) {
  MENU_MAKE();
  h.term().set_colour(false);
  ASSERT_EQ(start({"START"}).how, End::kScriptEnd);
  EXPECT_FALSE(G.VD);
  EXPECT_EQ(G.HEADFORE, "N");
  EXPECT_EQ(G.HEADBACK, "W");
  EXPECT_EQ(G.BACKGROUND, "N");
  EXPECT_TRUE(SET(Set::DELETED));
  EXPECT_TRUE(SET(Set::WRAP));
  EXPECT_FALSE(SET(Set::CONFIRM));
  EXPECT_NE(SETKEY(K_F1), nullptr);
  EXPECT_NE(SETKEY(127), nullptr);

  // Ins toggles insert mode only while a cursor is visible.
  SETCURSOR(SC_NONE);
  run_setkey(K_INS);
  EXPECT_FALSE(SET(Set::INSERT));
  EXPECT_EQ(SETCURSOR(), SC_NONE);
  SETCURSOR(SC_NORMAL);
  run_setkey(K_INS);
  EXPECT_TRUE(SET(Set::INSERT));
  EXPECT_EQ(SETCURSOR(), SC_INSERT);
  run_setkey(K_INS);
  EXPECT_FALSE(SET(Set::INSERT));
  EXPECT_EQ(SETCURSOR(), SC_NORMAL);
}

}  // namespace
}  // namespace bx
