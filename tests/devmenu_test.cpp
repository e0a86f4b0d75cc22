// The hidden developer menu of the button menus (Alt-=): its box, the
// temporary shell, the diagnostics report, the adapter toggle and the
// forced crash, and how the button menu ends after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/prompt.h"
#include "core/shared.h"
#include "dos/drives.h"
#include "native/sysinfo.h"
#include "runtime/errout.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "tests/dos_fixture.h"
#include "tests/menu_fixture.h"

namespace bx {
namespace {

using End = test::Harness::End;

class DeveloperMenu : public ::testing::Test {
 protected:
  // Opens the developer menu from a one-button menu, types keys, runs a
  // check where the program waits next, types more keys, and returns what
  // the button menu gave back.
  int run(std::initializer_list<int> keys, const std::function<void()>& check = {},
          std::initializer_list<int> more = {}) {
    CLEAR_TYPEAHEAD();  // the Esc a run before left behind
    h.key(K_ALT_EQUALS).keys(keys);
    if (check) h.then(check);
    h.keys(more);
    int result = -1;
    h.run([&] {
      DISPOUTAT(3, 3, "the screen before");
      PR({.row = 1, .col = 0, .text = " One"});
      before = h.text();
      result = PRTO();
    });
    return result;
  }

  test::Harness h;
  test::TempDrive drive;
  std::string before;
};

TEST_F(DeveloperMenu, LeavingItPutsTheScreenBackAndEndsTheMenu) {
  for (auto keys : {std::initializer_list<int>{K_ESC}, {K_END, K_ENTER}}) {
    G.MAINTF = 0;
    auto box = [&] {
      EXPECT_EQ(h.at(8, 29, 20), "ßeta Test Use *ONLY*");
      EXPECT_EQ(h.at(10, 30, 9), "DOS Shell");
      EXPECT_EQ(h.at(14, 30, 9), "Quit back");
      EXPECT_EQ(h.attr(17, 57), 8);  // the shadow's corner
      EXPECT_EQ(G.H, 922);
    };
    EXPECT_EQ(run({}, box, keys), 1);
    EXPECT_TRUE(h.term().script_empty());
    // Maintenance is asked for, and the Esc that follows closes its box.
    EXPECT_EQ(G.MAINTF, 1);
    EXPECT_EQ(G.H, 0);
    EXPECT_EQ(INKEY(), K_ESC);
    EXPECT_EQ(h.text(), before);
  }
}

TEST_F(DeveloperMenu, DiagnosticsWritesAssistBx) {
  ASSERT_EQ(std::filesystem::create_directory(drive.host("BX")), true);
  ASSERT_EQ(dos::change_dir("C:\\BX"), 0);
  const std::string sys = "System: " + STATS() + "\r\n\r\n";
  struct Case {
    const char* what;
    bool files;
    std::string report;
  } cases[] = {
      {"nothing there", false,
       "No AUTOEXEC.BAT located!\r\n\r\nNo CONFIG.SYS located!\r\n\r\nLocation: C:\\BX\r\n\r\n" +
           sys + "No MENU.BAT located!\r\n\r\nNo BRAXOLIN.CFG located!\r\n"},
      {"all there", true,
       "AX.B :\r\nPATH C:\\DOS\r\nMENU\r\n\r\n\r\nCF.S :\r\nFILES=30\r\n\r\n\r\n"
       "Location: C:\\BX\r\n\r\n" +
           sys +
           "MN.B :\r\nECHO OFF\r\nBX_RUN\r\n\r\n\r\nBX.C :\r\nDCLICK = N\r\nPORT = 2\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.files) {
      drive.write("AUTOEXEC.BAT", "PATH C:\\DOS\r\nMENU\r\n");
      drive.write("CONFIG.SYS", "FILES=30\r\n");
      drive.write("MENU.BAT", "ECHO OFF\r\nBX_RUN\r\n");
      drive.write("BX/BRAXOLIN.CFG", "DCLICK = N\r\nPORT = 2\r\n");
    }
    // The box: 14 lines from row 6, column 24.
    auto box = [&] {
      EXPECT_EQ(h.at(6, 24, 32), "System has been diagnosed.      ");
      EXPECT_EQ(h.at(10, 24, 32), "description of the problem to:  ");
      EXPECT_EQ(h.at(12, 24, 25), G.SUPPORT_ADDRESS[0]);
      EXPECT_EQ(h.at(15, 24, 6), G.SUPPORT_ADDRESS[3]);
      EXPECT_EQ(h.at(17, 24, 28), "Support/Order " + G.SUPPORT_PHONE);
      EXPECT_EQ(h.at(18, 24, 18), "FAX " + G.SUPPORT_FAX);
    };
    run({K_DOWN, K_DOWN, K_DOWN, K_ENTER}, box, {' '});
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(drive.read("BX/ASSIST.BX"), c.report);
  }
}

TEST_F(DeveloperMenu, AdapterToggleSwitchesEveryColourToTheOtherDisplay) {
  run({K_DOWN, K_DOWN, K_ENTER});
  EXPECT_FALSE(G.VD);
  for (const auto& [setting, value] : {std::pair{&G.HEADFORE, "N"},
                                       {&G.HEADBACK, "W"},
                                       {&G.BACKGROUND, "N"},
                                       {&G.MENUFORELO, "N"},
                                       {&G.MENUBACKHI, "N"},
                                       {&G.BRFOREHI, "W"},
                                       {&G.POPBOXBACK, "W"},
                                       {&G.CLOCKFORE, "W"}})
    EXPECT_EQ(*setting, value);
  run({K_DOWN, K_DOWN, K_ENTER});
  EXPECT_TRUE(G.VD);
  EXPECT_EQ(G.MENUBACKHI, "G");
  EXPECT_EQ(G.CLOCKFORE, "G+");
  EXPECT_FALSE(drive.exists("BRAXOLIN.CFG"));
}

TEST_F(DeveloperMenu, DosShellRunsTheUsersShellWithItsBanner) {
  ScopedEnv shell("SHELL", "/bin/true");
  testing::internal::CaptureStdout();
  run({K_ENTER});
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "Braxolin resident in memory. Temporary shell to DOS.\n"
            "Type EXIT to return to Braxolin ...\n");
  EXPECT_EQ(h.term().suspends(), 1);
  EXPECT_FALSE(h.term().suspended());
  EXPECT_EQ(h.text(), before);
}

class DeveloperCrash : public test::MenuRun {};

TEST_F(DeveloperCrash, ForceCrashEndsInTheErrorHandler) {
  ERRORBLOCK(nullptr);  // the system's own handler
  const std::string message = "Error BASE/1003  Variable does not exist: FAKE_ERROR";
  h.keys({K_ALT_EQUALS, K_DOWN, K_ENTER}).then([&] {
    std::string screen = h.text();
    EXPECT_NE(screen.find("An error has occured!"), std::string::npos);
    EXPECT_NE(screen.find(message), std::string::npos);
  });
  h.key(K_ENTER);
  test::Harness::Outcome out = start({"START"});
  EXPECT_EQ(out.how, End::kExit);
  EXPECT_EQ(out.exit_code, 1);
  std::string log = drive.read("BRAXOLIN.ERR");
  EXPECT_NE(log.find("\r\n" + message + "\r\nCrashed at 10:30:00 on 08/15/94\r\n"),
            std::string::npos);
  size_t dev = log.find("Called from DEVMENU(");
  size_t loop = log.find("Called from MAIN_LOOP(");
  size_t main = log.find("Called from BRAXOLIN(");
  EXPECT_TRUE(dev < loop && loop < main && main != std::string::npos) << log;
  take_held_errout();
}

}  // namespace
}  // namespace bx
