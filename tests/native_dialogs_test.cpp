#include <gtest/gtest.h>

#include <cmath>

#include "core/dialogs.h"
#include "core/prompt.h"
#include "core/shared.h"
#include "native/decrypt.h"
#include "native/mouse.h"
#include "native/putkey.h"
#include "native/sysinfo.h"
#include "runtime/color.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/shadow.h"
#include "tests/harness.h"

namespace bx {
namespace {

TEST(PutKey, TranslationTable) {
  struct Case {
    int code;
    int scan;
    int ch;
  } rows[] = {
      {28, 0x3B, 0},  {-1, 0x3C, 0},  {-9, 0x44, 0},  {-10, 0x54, 0}, {-19, 0x5D, 0},
      {-20, 0x5E, 0}, {-29, 0x67, 0}, {-30, 0x68, 0}, {-39, 0x71, 0}, {6, 0x4F, 0},
      {373, 0x75, 0}, {23, 0, 23},    {270, 0x0E, 0}, {29, 0x77, 0},  {22, 0x52, 0},
      {271, 0x0F, 0}, {30, 0x76, 0},  {31, 0x84, 0},  {272, 0x10, 0}, {281, 0x19, 0},
      {286, 0x1E, 0}, {294, 0x26, 0}, {300, 0x2C, 0}, {306, 0x32, 0}, {376, 0x78, 0},
      {385, 0x81, 0}, {65, 0, 65},    {13, 0, 13},    {255, 0, 255},  {0, 0, 0},
      {5, 0, 5},      {224, 0, 224},
  };
  for (const auto& r : rows) {
    auto ks = keystroke_for(r.code);
    ASSERT_TRUE(ks.has_value()) << r.code;
    EXPECT_EQ(ks->scan, r.scan) << r.code;
    EXPECT_EQ(ks->ch, r.ch) << r.code;
    if (r.code != 0) {
      EXPECT_EQ(key_code_of(*ks), r.code) << r.code;
    }
  }
  for (int code : {-40, 386, 387, 256, 269, 282, 285, 295, 299, 307, 375, 1000})
    EXPECT_FALSE(keystroke_for(code).has_value()) << code;
}

TEST(PutKey, InsertsIntoTheRing) {
  test::Harness h;
  EXPECT_TRUE(FT_PUTKEY(-1));
  EXPECT_TRUE(FT_PUTKEY(65));
  EXPECT_TRUE(FT_PUTKEY(300));
  EXPECT_FALSE(FT_PUTKEY(283));
  EXPECT_FALSE(FT_PUTKEY());
  EXPECT_EQ(INKEY(), K_F2);
  EXPECT_EQ(INKEY(), 'A');
  EXPECT_EQ(INKEY(), K_ALT_Z);
  EXPECT_EQ(INKEY(), 0);
}

TEST(HotSpots, MapKeysAndClear) {
  test::Harness h;
  ASSERT_TRUE(MS_ON());
  KEYS(0, 2000, 32);
  for (int cell : {0, 999, 1999}) EXPECT_EQ(hot_spot(cell), 32);
  CR_OFF();
  for (int cell = 0; cell < 2000; ++cell) ASSERT_EQ(hot_spot(cell), 0);

  KEYS(18 * 80 + 55, 22, 127);
  EXPECT_EQ(hot_spot(18 * 80 + 54), 0);
  EXPECT_EQ(hot_spot(18 * 80 + 55), 127);
  EXPECT_EQ(hot_spot(18 * 80 + 76), 127);
  EXPECT_EQ(hot_spot(18 * 80 + 77), 0);
  KEYS(1995, 10, 'x');  // cells beyond the last are left alone
  EXPECT_EQ(hot_spot(1999), 'x');

  h.click(18, 60).click(0, 0).click(18, 54);
  EXPECT_EQ(INKEY(0), 127);
  EXPECT_EQ(INKEY(1), 0);  // empty cells give nothing
}

TEST(HotSpots, NoMouseNoRoutine) {
  test::Harness h;
  h.term().set_mouse(false);
  EXPECT_FALSE(MS_ON());
}

TEST(SysInfo, AdapterVersionStatsAndDrive) {
  test::Harness h;
  EXPECT_EQ(ADAPTER(), 3);
  h.term().set_colour(false);
  EXPECT_EQ(ADAPTER(), 0);
  set_dos_version(3, 20);
  EXPECT_FALSE(DOSVER());
  set_dos_version(3, 30);
  EXPECT_TRUE(DOSVER());
  set_dos_version(6, 22);
  EXPECT_EQ(STATS(), "6.xx 80486");
  test::TempDrive drive;
  EXPECT_EQ(GET_DR("c"), "C");
  EXPECT_EQ(COUNT_DR(), 1);
}

TEST(Decrypt, EveryByteClass) {
  std::string packed;
  packed += "ab";
  packed += '\x7F';
  packed += '\x91';  // blank + 'A'
  packed += '\xCA';  // blank + 'z'
  packed += '\xCB';
  packed += '\x90';
  packed += '\xCC';
  packed += '\xFF';
  EXPECT_EQ(DECRYPT(packed), std::string("ab\r\n A z  \x90\xCC\xFF"));
  EXPECT_EQ(DECRYPT(""), "");
  EXPECT_EQ(DECRYPT(std::string(40000, 'x')).size(), 32767u);

  std::string plain = "Line one  with  blanks\r\n Zebra { x\r\nend ";
  auto p = pack_help_text(plain);
  ASSERT_TRUE(p.has_value());
  EXPECT_LT(p->size(), plain.size());
  EXPECT_EQ(DECRYPT(*p), plain);
  EXPECT_FALSE(pack_help_text("bad \x7F byte").has_value());
}

TEST(Boxer, GeometryOfOneLineAndOfLists) {
  test::Harness h;
  SETCOLOR("W/N");
  SCROLL();
  BOXER(std::string(24, 'x'), "", "", false);
  EXPECT_EQ(h.at(12, 28, 24), std::string(24, 'x'));
  EXPECT_EQ(h.attr(10, 24), color_pair_attr("W+/BG"));
  EXPECT_EQ(h.attr(14, 55), color_pair_attr("W+/BG"));
  EXPECT_EQ(h.attr(9, 24), 0x07);
  EXPECT_EQ(h.attr(10, 23), 0x07);
  EXPECT_EQ(h.attr(10, 56), 0x07);  // shadow starts one row down
  EXPECT_EQ(h.attr(11, 56), 0x08);
  EXPECT_EQ(h.attr(15, 57), 0x08);
  EXPECT_EQ(h.attr(15, 58), 0x07);
  EXPECT_EQ(h.attr(15, 25), 0x07);
  EXPECT_EQ(h.attr(15, 26), 0x08);

  SCROLL();
  BOXER({std::string(30, 'a'), "second line that is much longer than the first one"}, "", "",
        false);
  EXPECT_EQ(h.attr(9, 21), color_pair_attr("W+/BG"));  // rows 9-16, columns 21-58
  EXPECT_EQ(h.attr(16, 58), color_pair_attr("W+/BG"));
  EXPECT_EQ(h.attr(8, 21), 0x07);
  EXPECT_EQ(h.at(12, 25, 30), std::string(30, 'a'));
  EXPECT_EQ(h.at(13, 25, 6), "second");
  EXPECT_EQ(h.at(13, 70, 6), "t one ");  // drawn beyond the box's right edge

  SCROLL();
  BOXER({"Category Maintenance", " ", "[A]dd new Category", "[D]elete Category", "[E]dit Category",
         "[S]ystem Config", "ESCAPE to Cancel"},
        "", "", false);
  EXPECT_EQ(h.attr(6, 26), color_pair_attr("W+/BG"));
  EXPECT_EQ(h.attr(19, 53), color_pair_attr("W+/BG"));
  EXPECT_EQ(h.at(9, 30, 20), "Category Maintenance");
  EXPECT_EQ(h.at(15, 30, 16), "ESCAPE to Cancel");
}

TEST(Boxer, WaitsRestoresAndReportsTheKey) {
  test::Harness h;
  G.MOUSE = MS_ON();
  SETCOLOR("W/N");
  SCROLL();
  DISPOUTAT(12, 30, "underneath");
  std::string before = h.text();
  h.then([&] { EXPECT_NE(h.text(), before); }).key('y');
  h.run([] { BOXER("Press Y to Quit, any key to continue"); });
  EXPECT_EQ(LASTKEY(), 'y');
  EXPECT_EQ(h.text(), before);

  h.click(0, 0);  // a click anywhere closes a waiting box with a blank
  h.run([] { BOXER("Press any key ..."); });
  EXPECT_EQ(LASTKEY(), 32);
  EXPECT_EQ(hot_spot(0), 0);
}

TEST(Boxer, TheScreenBelowKeepsItsMouse) {
  // A button whose action shows a waiting box: afterwards a click on the
  // other button still selects it.
  test::Harness h;
  G.MOUSE = MS_ON();
  G.DCLICK = "N";
  h.key(K_ENTER).key(' ').click(3, 5);
  int got = -1;
  h.run([&] {
    CR_ON();
    PR({.row = 1, .col = 0, .text = " Box", .action = [] { BOXER("Done"); }});
    PR({.row = 3, .col = 0, .text = " Other"});
    got = PRTO();
  });
  EXPECT_EQ(got, 2);
  EXPECT_TRUE(h.term().mouse_enabled());
}

TEST(ShowHead, TitleBar) {
  test::Harness h;
  SHOW_HEAD("File Handler");
  std::string title = h.at(1, 23, 34);
  EXPECT_EQ(title, " ∙ Braxolin File Handler v1.00 ∙  ");
  EXPECT_EQ(h.ch(0, 22), ' ');
  EXPECT_EQ(h.ch(0, 23), 0xDC);
  EXPECT_EQ(h.ch(0, 56), 0xDC);
  EXPECT_EQ(h.ch(0, 57), ' ');
  EXPECT_EQ(h.ch(2, 56), 0xDF);
  EXPECT_EQ(h.ch(2, 57), ' ');
  EXPECT_EQ(h.attr(1, 23), color_pair_attr("GR+/BG"));
  EXPECT_EQ(h.attr(0, 23), color_pair_attr("BG/B"));
  EXPECT_EQ(h.attr(10, 10), color_pair_attr("W+/B"));
}

TEST(ScrollBar, ThumbAtFirstAndLastLine) {
  test::Harness h;
  ScrollBar bar = SCROLLBARN(6, 76, 21, 0, 1);
  SCROLLBARD(bar);
  EXPECT_EQ(h.ch(6, 76), 0xBB);
  EXPECT_EQ(h.ch(21, 76), 0xBC);
  EXPECT_EQ(h.ch(7, 76), 0xB0);
  SCROLLBARU(bar, 1, 40, true);
  EXPECT_EQ(bar.pos, 1);
  EXPECT_EQ(h.ch(7, 76), 0xDB);
  SCROLLBARU(bar, 40, 40, false);
  EXPECT_EQ(bar.pos, 14);
  EXPECT_EQ(h.ch(7, 76), 0xB0);
  EXPECT_EQ(h.ch(20, 76), 0xDB);
  SCROLLBARU(bar, 20, 40, false);
  EXPECT_EQ(bar.pos, 7);
}

TEST(Random, RecurrenceFromAFixedSeed) {
  set_random_seed(12345);
  // seed := (seed * 31415621 + 1) mod 100000000, result round(n * seed / 1e8)
  double seed = 12345;
  for (int i = 0; i < 20; ++i) {
    seed = std::fmod(seed * 31415621.0 + 1.0, 100000000.0);
    EXPECT_EQ(RANDOM(14), std::lround(14 * seed / 100000000.0));
  }
  set_random_seed(0);
  EXPECT_EQ(RANDOM(100), 0);  // seed becomes 1
}

TEST(Passwords, StoredFormIsASaltedHash) {
  std::string a = CODE("SECRET", "ab");
  std::string b = CODE("SECRET", "cd");
  EXPECT_EQ(a.size(), 8u);
  EXPECT_EQ(a.find(' '), std::string::npos);
  EXPECT_NE(a, b);
  EXPECT_EQ(a.find("SECRET"), std::string::npos);
  EXPECT_TRUE(PASS_OK("SECRET", a));
  EXPECT_TRUE(PASS_OK("SECRET", b + "  "));
  EXPECT_FALSE(PASS_OK("SECRE", a));
  EXPECT_FALSE(PASS_OK("", a));
  EXPECT_TRUE(PASS_OK("", ""));
  EXPECT_EQ(CODE(""), "");
  EXPECT_TRUE(PASS_OK("ANN", CODE("ANN")));
}

TEST(BigDigits, FontRows) {
  EXPECT_EQ(BIG_DIGITS[0][0], "\xDB\xDF\xDB");
  EXPECT_EQ(BIG_DIGITS[1][4], "\xDF\xDF\xDB");
  EXPECT_EQ(BIG_DIGITS[2][7], "  \xDF");
  for (const auto& row : BIG_DIGITS)
    for (const auto& g : row) EXPECT_EQ(g.size(), 3u);
}

}  // namespace
}  // namespace bx
