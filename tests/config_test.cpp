// The configuration file: how one key's value is found, and the defaults
// for colour and monochrome displays.
#include <gtest/gtest.h>

#include <string>

#include "core/config.h"
#include "core/shared.h"
#include "tests/harness.h"

namespace bx {
namespace {

TEST(CfgEd, ValueOfAKey) {
  struct Case {
    const char* what;
    const char* text;
    const char* key;
    int width;
    const char* def;
    const char* want;
  } cases[] = {
      {"plain line", "DCLICK = N\r\nPORT = 2\r\n", "PORT", 1, "0", "2"},
      {"trailing blanks dropped, cut to width", "MODEMINIT = ATDT12345678   \r\n", "MODEMINIT", 10,
       "ATM1", "ATDT123456"},
      {"no blanks around =", "MODEMINIT=ATZ\r\n", "MODEMINIT", 10, "ATM1", "ATZ"},
      {"no blanks, one character", "PORT=2\r\n", "PORT", 1, "0", "2"},
      {"line ends right after =", "DCLICK =\r\nPORT = 1\r\n", "DCLICK", 1, "Y", "Y"},
      {"empty value", "TXTED = \r\n", "TXTED", 128, "", ""},
      {"empty value gives the default", "CLOCKSIZE =  \r\n", "CLOCKSIZE", 1, "L", "L"},
      {"last line without a line end", "PORT = 1\r\nCLOCKSIZE = S", "CLOCKSIZE", 1, "L", "S"},
      {"LF line ends", "PORT = 1\nCLOCKSIZE = S\nDCLICK = N\n", "CLOCKSIZE", 1, "L", "S"},
      {"mixed line ends", "PORT = 1\nCLOCKSIZE = S\r\nDCLICK = N\n", "DCLICK", 1, "Y", "N"},
      {"indented line, blanks and tabs around =", "  PORT\t =\t3\n", "PORT", 1, "0", "3"},
      {"missing key", "PORT = 1\r\n", "CLOCKFORE", 4, "G+", "G+"},
      {"missing file", "", "BACKGROUND", 4, "B", "B"},
      {"key found in any case", "clocksize = S\r\n", "CLOCKSIZE", 1, "L", "S"},
      {"key name inside an earlier value is not the key",
       "BLANKMESS = Call my phone\r\nPHONE = 303-555-0100\r\n", "PHONE", 12, "", "303-555-0100"},
      {"key name and = inside an earlier value", "BLANKMESS = see port = 7\r\nPORT = 2\r\n", "PORT",
       1, "0", "2"},
      {"key name inside another key's name", "MENUHOTLO = R\r\nHOTLO = x\r\n", "HOTLO", 4, "d",
       "x"},
      {"a longer key starting with the key", "PORTX = 5\r\nPORT = 2\r\n", "PORT", 1, "0", "2"},
      {"damaged lines around a good one", "\x01\xff garbage\n=\nPORT\nPORT = 2\n\x1a", "PORT", 1,
       "0", "2"},
      {"leading blanks of a blank phone kept", "PHONE =    -   -    \r\n", "PHONE", 12, "",
       "   -   -"},
      {"three digits of a blanker time", "BLANKTIME = 120\r\n", "BLANKTIME", 3, "5", "120"},
      {"value keeps inner blanks and case", "BLANKMESS = Gone  Fishing \r\n", "BLANKMESS", 128, "",
       "Gone  Fishing"},
  };
  for (const auto& c : cases) EXPECT_EQ(CFG_ED(c.text, c.key, c.width, c.def), c.want) << c.what;
}

class ReadCfg : public ::testing::Test {
 protected:
  test::Harness h;
  test::TempDrive drive;
};

TEST_F(ReadCfg, DefaultsForColourAndMonochrome) {
  struct Case {
    std::string Shared::*member;
    const char* colour;
    const char* mono;
  } cases[] = {
      {&Shared::LASTDRIVE, "C", "C"},       {&Shared::DCLICK, "Y", "Y"},
      {&Shared::BLANKMESS, "", ""},         {&Shared::PORT, "0", "0"},
      {&Shared::MODEMINIT, "ATM1", "ATM1"}, {&Shared::PHONE, "", ""},
      {&Shared::CLOCKSIZE, "L", "L"},       {&Shared::TXTED, "", ""},
      {&Shared::TXTVIEW, "", ""},           {&Shared::GIFVIEW, "", ""},
      {&Shared::ZIPVIEW, "", ""},           {&Shared::BACKGROUND, "B", "N"},
      {&Shared::BRFORELO, "W+", "N"},       {&Shared::BRBACKLO, "BG", "W"},
      {&Shared::BRFOREHI, "GR+", "W"},      {&Shared::BRBACKHI, "GR", "N"},
      {&Shared::MENUFORELO, "GR", "N"},     {&Shared::MENUBACKLO, "W", "W"},
      {&Shared::MENUFOREHI, "N", "W"},      {&Shared::MENUBACKHI, "G", "N"},
      {&Shared::MENUHOTLO, "BG+", "N"},     {&Shared::MENUHOTHI, "GR+", "W"},
      {&Shared::POPBOXFORE, "W+", "N"},     {&Shared::POPBOXBACK, "BG", "W"},
      {&Shared::CLOCKFORE, "G+", "W"},
  };
  for (bool vd : {true, false}) {
    reset_shared();
    G.VD = vd;
    G.BACKGROUND = G.CLOCKFORE = G.LASTDRIVE = "?";
    READCFG();  // no file: every default
    for (const auto& c : cases) EXPECT_EQ(G.*c.member, vd ? c.colour : c.mono) << vd;
    EXPECT_EQ(G.BLANKTIME, 300);
  }
  EXPECT_EQ(CFG_KEYS.size(), 26u);
}

TEST_F(ReadCfg, FileAsTheConfigurationScreenWritesIt) {
  drive.write(
      "BRAXOLIN.CFG",
      "LASTDRIVE = E\r\nDCLICK = N\r\nBLANKTIME = 120\r\nBLANKMESS = Back soon\r\n"
      "PORT = 2\r\nMODEMINIT = ATZ\r\nPHONE =    -   -    \r\nCLOCKSIZE = S\r\n"
      "TXTED = C:\\BIN\\ED.EXE\r\nTXTVIEW = \r\nGIFVIEW = \r\nZIPVIEW = \r\n"
      "BACKGROUND = N\r\nBRFORELO = W\r\nBRBACKLO = B\r\nBRFOREHI = W+\r\nBRBACKHI = R\r\n"
      "MENUFORELO = N\r\nMENUBACKLO = BG\r\nMENUFOREHI = W+\r\nMENUBACKHI = R\r\n"
      "MENUHOTLO = GR+\r\nMENUHOTHI = W\r\nPOPBOXFORE = N\r\nPOPBOXBACK = G\r\nCLOCKFORE = R+\r\n");
  READCFG();
  EXPECT_EQ(G.LASTDRIVE, "E");
  EXPECT_EQ(G.DCLICK, "N");
  EXPECT_EQ(G.BLANKTIME, 7200);  // a time of 100 minutes or more survives
  EXPECT_EQ(G.BLANKMESS, "Back soon");
  EXPECT_EQ(G.PORT, "2");
  EXPECT_EQ(G.PHONE, "   -   -");  // the blank phone value loses its trailing blanks
  EXPECT_EQ(G.TXTED, "C:\\BIN\\ED.EXE");
  EXPECT_EQ(G.TXTVIEW, "");
  EXPECT_EQ(G.MENUBACKLO, "BG");
  EXPECT_EQ(G.CLOCKFORE, "R+");
}

TEST_F(ReadCfg, LinuxEditedFileWithAnUnknownLine) {
  drive.write("BRAXOLIN.CFG",
              "# edited by hand\nBLANKMESS = phone me, port = 9\nPHONE = 555-0100\nPORT = 2\n"
              "WIDGETS = 12\nDCLICK = N\nCLOCKFORE = R+");
  READCFG();
  EXPECT_EQ(G.BLANKMESS, "phone me, port = 9");
  EXPECT_EQ(G.PHONE, "555-0100");
  EXPECT_EQ(G.PORT, "2");
  EXPECT_EQ(G.DCLICK, "N");
  EXPECT_EQ(G.CLOCKFORE, "R+");
  EXPECT_EQ(G.CLOCKSIZE, "L");
}

TEST_F(ReadCfg, MonochromeDisplayKeepsTheChosenButtonApart) {
  // Saved on a colour screen: on a monochrome one green and brown would look
  // alike, so its own colours stand; the other settings are read.
  const char* colour_set =
      "MENUFORELO = GR\r\nMENUBACKLO = W\r\nMENUFOREHI = N\r\nMENUBACKHI = G\r\n"
      "POPBOXFORE = W+\r\nDCLICK = N\r\n";
  drive.write("BRAXOLIN.CFG", colour_set);
  G.VD = false;
  READCFG();
  EXPECT_EQ(G.MENUFORELO + "/" + G.MENUBACKLO + "," + G.MENUFOREHI + "/" + G.MENUBACKHI, "N/W,W/N");
  EXPECT_EQ(G.POPBOXFORE, "N");
  EXPECT_EQ(G.DCLICK, "N");
  // Set on a monochrome screen: kept.
  drive.write("BRAXOLIN.CFG", "MENUFOREHI = W+\r\nMENUBACKHI = N\r\n");
  READCFG();
  EXPECT_EQ(G.MENUFOREHI, "W+");
  // And on a colour screen every colour is read.
  drive.write("BRAXOLIN.CFG", colour_set);
  G.VD = true;
  READCFG();
  EXPECT_EQ(G.MENUFORELO, "GR");
  EXPECT_EQ(G.MENUBACKHI, "G");
}

TEST_F(ReadCfg, OnlyTheStartOfAHugeFileIsRead) {
  // A file grown huge by accident (here 2 MB of comment lines): what the
  // configuration screen writes lies at its start, the rest is not read.
  std::string filler;
  for (int i = 0; i < 32 * 1024; ++i) filler += "; nothing to see here, line after line ....\r\n";
  drive.write("BRAXOLIN.CFG", "PORT = 2\r\n" + filler + "CLOCKSIZE = S\r\n");
  READCFG();
  EXPECT_EQ(G.PORT, "2");
  EXPECT_EQ(G.CLOCKSIZE, "L");
}

}  // namespace
}  // namespace bx
