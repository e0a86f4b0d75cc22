// The system configuration screen: the file it writes, what Escape keeps,
// refused input and the way into the colour chart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/shared.h"
#include "maint/sysconfig.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "tests/harness.h"
#include "tests/key_lists.h"

namespace bx {
namespace {

using test::operator+;
using test::typed;

class SysConfig : public ::testing::Test {
 protected:
  void send(const std::vector<int>& keys) {
    for (int k : keys) h.key(k);
  }
  void run() {
    h.run([] { SYSCONFIG(); });
    EXPECT_TRUE(h.term().script_empty());
  }

  test::Harness h;
  test::TempDrive drive;
};

TEST_F(SysConfig, SavingUnchangedWritesAll26LinesWithTheirDefaults) {
  G.DCLICK = "x";
  G.PORT = " ";
  G.MODEMINIT = "";
  G.CLOCKSIZE = "Q";
  G.TXTED = "C:\\BIN\\ED.EXE";
  h.then([this] {
    EXPECT_EQ(h.at(7, 17, 44), "System Configuration, F10 save, ESCAPE abort");
    EXPECT_EQ(h.at(13, 38, 16), "Modem Init: ATM1");
    EXPECT_EQ(h.at(14, 14, 34), "Enter your phone no.:    -   -    ");
    EXPECT_EQ(h.at(17, 36, 13), "C:\\BIN\\ED.EXE");
    EXPECT_EQ(G.H, 918);
  });
  h.key(K_F10);
  run();
  EXPECT_EQ(drive.read("BRAXOLIN.CFG"),
            "LASTDRIVE = C\r\nDCLICK = Y\r\nBLANKTIME = 5\r\nBLANKMESS = \r\nPORT = 0\r\n"
            "MODEMINIT = ATM1\r\nPHONE =    -   -    \r\nCLOCKSIZE = L\r\n"
            "TXTED = C:\\BIN\\ED.EXE\r\nTXTVIEW = \r\nGIFVIEW = \r\nZIPVIEW = \r\n"
            "BACKGROUND = B\r\nBRFORELO = W+\r\nBRBACKLO = BG\r\nBRFOREHI = GR+\r\n"
            "BRBACKHI = GR\r\nMENUFORELO = GR\r\nMENUBACKLO = W\r\nMENUFOREHI = N\r\n"
            "MENUBACKHI = G\r\nMENUHOTLO = BG+\r\nMENUHOTHI = GR+\r\nPOPBOXFORE = W+\r\n"
            "POPBOXBACK = BG\r\nCLOCKFORE = G+\r\n");
  // Read back at once.
  EXPECT_EQ(G.DCLICK, "Y");
  EXPECT_EQ(G.PORT, "0");
  EXPECT_EQ(G.CLOCKSIZE, "L");
  EXPECT_EQ(G.BLANKTIME, 300);
  EXPECT_EQ(G.H, 0);
}

TEST_F(SysConfig, ChangedValuesSurviveTheRereading) {
  // Down past the colour field; drive, double-click, a blanker time of
  // three digits, port, modem, phone, clock, message and an editor.
  send(std::vector<int>{K_DOWN} + typed("dn120") + typed("2") + typed("atz") +
       std::vector<int>{K_ENTER} + typed("5035550142") + typed("s") + typed("Gone fishing") +
       std::vector<int>{K_ENTER, K_ESC} + typed("/usr/bin/vi") + std::vector<int>{K_F10});
  run();
  std::string cfg = drive.read("BRAXOLIN.CFG");
  EXPECT_NE(cfg.find("BLANKTIME = 120\r\n"), std::string::npos) << cfg;
  EXPECT_EQ(G.LASTDRIVE, "D");
  EXPECT_EQ(G.DCLICK, "N");
  EXPECT_EQ(G.BLANKTIME, 120 * 60);
  EXPECT_EQ(G.PORT, "2");
  EXPECT_EQ(G.MODEMINIT, "ATZ");
  EXPECT_EQ(G.PHONE, "503-555-0142");
  EXPECT_EQ(G.CLOCKSIZE, "S");
  EXPECT_EQ(G.BLANKMESS, "Gone fishing");
  EXPECT_EQ(G.TXTED, "/usr/bin/vi");  // a Linux path, as typed
}

TEST_F(SysConfig, EscapeKeepsFieldsAlreadyLeftAndWritesNothing) {
  // The modem command being typed when Escape comes is dropped.
  send(std::vector<int>{K_DOWN} + typed("e") + typed("n") + typed("12") +
       std::vector<int>{K_ENTER} + typed("3") + typed("ATZ") + std::vector<int>{K_ESC});
  run();
  EXPECT_FALSE(drive.exists("BRAXOLIN.CFG"));
  EXPECT_EQ(G.LASTDRIVE, "E");
  EXPECT_EQ(G.DCLICK, "N");
  EXPECT_EQ(G.BLANKTIME, 12 * 60);
  EXPECT_EQ(G.PORT, "3");
  EXPECT_EQ(G.MODEMINIT, "ATM1");
  EXPECT_EQ(G.PHONE, "   -   -");
  EXPECT_EQ(G.TXTED, "");
  EXPECT_EQ(G.H, 0);
}

TEST_F(SysConfig, RefusedInputKeepsTheCursor) {
  struct Case {
    const char* what;
    std::vector<int> keys;  // from the colour field
    int row;
  } cases[] = {
      {"blank last drive", {K_DOWN, ' '}, 10},
      {"double-click other than Y or N", {K_DOWN, K_DOWN, 'x'}, 11},
      {"clock other than L, S or N",
       {K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, K_DOWN, 'q'},
       15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    send(c.keys);
    send({K_DOWN});
    h.then([&c] { EXPECT_EQ(ROW(), c.row); });
    h.key(K_ESC);
    run();
  }
}

TEST_F(SysConfig, EnterOnTheColourFieldOpensTheChart) {
  // Any other way out of the field passes the chart by.
  send({K_DOWN, K_UP, K_ENTER});
  h.then([this] { EXPECT_EQ(h.at(10, 2, 25), "BACKGROUND overall screen"); });
  send({K_UP, K_ESC});
  h.then([] { EXPECT_EQ(ROW(), 10); });
  h.key(K_ESC);
  run();
  // The colour chosen stays in effect although nothing was saved.
  EXPECT_EQ(G.BACKGROUND, "G");
  EXPECT_FALSE(drive.exists("BRAXOLIN.CFG"));
}

TEST_F(SysConfig, AFileThatCannotBeWrittenIsReported) {
  std::filesystem::create_directory(drive.host("BRAXOLIN.CFG"));
  send(std::vector<int>{K_DOWN} + typed("e"));
  h.key(K_F10);
  h.then([this] {
    EXPECT_NE(h.text().find("Unable to save the configuration"), std::string::npos);
    EXPECT_NE(h.text().find("(DOS Error 5)"), std::string::npos) << h.text();  // after the words
  });
  h.key(' ');
  run();
  EXPECT_EQ(G.LASTDRIVE, "E");
  EXPECT_EQ(G.BLANKTIME, 300);
}

}  // namespace
}  // namespace bx
