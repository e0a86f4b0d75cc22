#include <gtest/gtest.h>

#include "core/dialogs.h"
#include "core/prompt.h"
#include "core/shared.h"
#include "desk/clock.h"
#include "run/braxolin.h"
#include "runtime/color.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "tests/harness.h"

namespace bx {
namespace {

// CP437 bytes of a stretch of the screen.
std::string raw(const test::Harness& h, int r, int c, int len) {
  std::string s;
  for (int i = 0; i < len; ++i) s += static_cast<char>(h.ch(r, c + i));
  return s;
}

bool calendar_shown(const test::Harness& h) {
  return h.at(6, 57, 19) == "S  M  T  W  T  F  S";
}

TEST(Clock, SmallFaceShowsTwelveHourTime) {
  struct Case {
    int hour, minute;
    const char* face;  // columns 62 to 68 of row 23
  } cases[] = {
      {12, 30, "12:30pm"}, {0, 5, "00:05am"},  {13, 5, " 1:05pm"},
      {23, 59, "11:59pm"}, {9, 41, "09:41am"},
  };
  for (const auto& c : cases) {
    test::Harness h(test::local_ms(1994, 8, 15, c.hour, c.minute, 0));
    G.CLOCKSIZE = "S";
    h.then([&] {
      EXPECT_EQ(h.at(23, 62, 7), c.face) << c.hour << ":" << c.minute;
      EXPECT_EQ(h.attr(23, 62), color_pair_attr("G+/B"));
      EXPECT_EQ(h.attr(23, 68), color_pair_attr("G+/B"));
    });
    h.key('x');
    int key = 0;
    h.run([&] { key = CLOCK(); });
    EXPECT_EQ(key, 'x');
  }
}

TEST(Clock, LargeFaceDrawsBigDigits) {
  struct Case {
    int hour, minute;
    int tens;  // -1: no hour tens digit
    int units, mtens, munits;
    const char* half;
  } cases[] = {
      {0, 5, 1, 2, 0, 5, "AM"},   {9, 41, -1, 9, 4, 1, "AM"}, {12, 30, 1, 2, 3, 0, "PM"},
      {13, 5, -1, 1, 0, 5, "PM"}, {22, 17, 1, 0, 1, 7, "PM"},
  };
  for (const auto& c : cases) {
    test::Harness h(test::local_ms(1994, 8, 15, c.hour, c.minute, 0));
    G.CLOCKSIZE = "L";
    h.then([&] {
      for (int r = 0; r < 3; ++r) {
        std::string tens = c.tens < 0 ? "   " : BIG_DIGITS[r][c.tens];
        std::string colon = r < 2 ? "\xDC" : " ";
        std::string want = tens + " " + BIG_DIGITS[r][c.units] + " " + colon + " " +
                           BIG_DIGITS[r][c.mtens] + " " + BIG_DIGITS[r][c.munits];
        EXPECT_EQ(raw(h, 22 + r, 55, 17), want) << c.hour << ":" << c.minute << " row " << r;
      }
      EXPECT_EQ(h.at(23, 73, 2), c.half);
      EXPECT_EQ(h.attr(24, 55), color_pair_attr("G+/B"));
      EXPECT_EQ(h.attr(22, 63), color_pair_attr("G+/B"));
    });
    h.key(K_ENTER);
    int key = 0;
    h.run([&] { key = CLOCK(); });
    EXPECT_EQ(key, K_ENTER);
  }
}

TEST(Clock, NoClockButCalendarKeysAndBlankerStillWork) {
  test::Harness h;
  G.CLOCKSIZE = "N";
  G.BLANKTIME = 30;
  std::string below_panel = std::string(25, ' ');
  h.then([&] {
    for (int r = 22; r <= 24; ++r) EXPECT_EQ(h.at(r, 55, 25), below_panel) << r;
    EXPECT_TRUE(calendar_shown(h));
  });
  h.key(K_PGUP).then([&] { EXPECT_EQ(h.at(5, 56, 21), "   September  1994   "); });
  h.wait(46).then([&] { EXPECT_FALSE(calendar_shown(h)); });  // the blanker
  h.key('x').then([&] { EXPECT_TRUE(calendar_shown(h)); }).key('y');
  int key = 0;
  h.run([&] { key = CLOCK(); });
  EXPECT_EQ(key, 'y');
}

TEST(Calendar, MonthOfTodayWithTheDayMarked) {
  test::Harness h;  // Monday, 15 August 1994
  EXPECT_EQ(CALENDER(0), (Date{1994, 8, 15}));
  EXPECT_EQ(h.at(5, 56, 21), "   August 15 1994    ");
  EXPECT_EQ(h.attr(5, 56), color_pair_attr("BG/B"));
  EXPECT_EQ(h.attr(6, 57), color_pair_attr("GR/B"));
  EXPECT_EQ(h.at(8, 56, 20), "    1  2  3  4  5  6");
  EXPECT_EQ(h.at(10, 56, 20), "14 15 16 17 18 19 20");
  EXPECT_EQ(h.at(12, 56, 20), "28 29 30 31         ");
  EXPECT_EQ(h.at(13, 56, 20), "                    ");
  EXPECT_EQ(h.attr(10, 59), color_pair_attr("BG+/B"));
  EXPECT_EQ(h.attr(10, 56), color_pair_attr("W/B"));
  EXPECT_EQ(h.attr(10, 62), color_pair_attr("W/B"));

  G.VD = false;
  G.BACKGROUND = "N";
  CALENDER(0);
  EXPECT_EQ(h.attr(5, 56), color_pair_attr("W/N"));
  EXPECT_EQ(h.attr(6, 57), color_pair_attr("W/N"));
  EXPECT_EQ(h.attr(10, 59), color_pair_attr("B/N"));
  EXPECT_EQ(h.attr(10, 62), color_pair_attr("W/N"));
}

TEST(Calendar, KeysPageMonthsWithinTheYearAndYears) {
  struct Case {
    Date today;
    std::vector<int> keys;
    const char* title;
  } cases[] = {
      {{1994, 12, 10}, {K_PGUP}, "    January  1994    "},
      {{1994, 12, 10}, {K_PGUP, K_CTRL_PGUP}, "    January  1995    "},
      {{1994, 1, 5}, {K_PGDN}, "   December  1994    "},
      {{1994, 1, 5}, {K_CTRL_PGDN, K_CTRL_PGDN}, "    January  1992    "},
      {{1994, 8, 15}, {K_PGUP, K_PGUP, K_PGDN}, "   September  1994   "},
  };
  for (const auto& c : cases) {
    test::Harness h(test::local_ms(c.today.year, c.today.month, c.today.day, 9));
    CALENDER(0);
    for (int k : c.keys) EXPECT_EQ(CALENDER(k), c.today);
    EXPECT_EQ(h.at(5, 56, 21), c.title);
    for (int r = 8; r <= 13; ++r)
      for (int col = 56; col < 76; col += 3)
        EXPECT_EQ(h.attr(r, col), color_pair_attr("W/B")) << "no day is marked";
  }
}

TEST(Calendar, MonthStartingOnSaturdayUsesSixRows) {
  test::Harness h;
  CALENDER(0);
  CALENDER(K_PGUP);
  CALENDER(K_PGUP);  // October 1994: 31 days from a Saturday
  EXPECT_EQ(h.at(5, 56, 21), "    October  1994    ");
  EXPECT_EQ(h.at(8, 56, 20), "                   1");
  EXPECT_EQ(h.at(12, 56, 20), "23 24 25 26 27 28 29");
  EXPECT_EQ(h.at(13, 56, 20), "30 31               ");
}

TEST(Clock, CalendarKeysAreKeptAndOtherKeysReturned) {
  test::Harness h;
  h.keys({K_PGUP, K_CTRL_PGUP, K_PGDN, K_CTRL_PGDN, K_PGUP, K_ESC});
  int key = 0;
  h.run([&] { key = CLOCK(); });
  EXPECT_EQ(key, K_ESC);
  EXPECT_EQ(h.at(5, 56, 21), "   September  1994   ");

  // A new key wait starts from the current month again.
  h.key(K_F10);
  h.run([&] { key = CLOCK(); });
  EXPECT_EQ(key, K_F10);
  EXPECT_EQ(h.at(5, 56, 21), "   August 15 1994    ");
}

TEST(Clock, BlankerStartsAfterTheIdleTimeAndTakesItsKey) {
  test::Harness h;  // 10:30:00
  G.BLANKTIME = 300;
  // The idle time is looked at after every 15-second wait: the wait that
  // ends at 315 seconds is the first to end more than 300 seconds in.
  h.wait(314).then([&] { EXPECT_TRUE(calendar_shown(h)); });
  h.wait(1.5).then([&] { EXPECT_FALSE(calendar_shown(h)); });
  h.key('x').then([&] { EXPECT_TRUE(calendar_shown(h)); });
  // The idle time starts again when the blanker ends.
  h.wait(300).then([&] { EXPECT_TRUE(calendar_shown(h)); });
  h.wait(20).then([&] { EXPECT_FALSE(calendar_shown(h)); });
  h.key(K_ENTER).key('z');
  int key = 0;
  h.run([&] { key = CLOCK(); });
  EXPECT_EQ(key, 'z');
}

TEST(Clock, PagingTheCalendarDoesNotPostponeTheBlanker) {
  test::Harness h;
  G.BLANKTIME = 300;
  h.wait(100).key(K_PGUP);
  h.wait(209.5).then([&] { EXPECT_EQ(h.at(5, 56, 21), "   September  1994   "); });
  h.wait(1).then([&] { EXPECT_FALSE(calendar_shown(h)); });
  h.key(K_ESC).key('q');
  int key = 0;
  h.run([&] { key = CLOCK(); });
  EXPECT_EQ(key, 'q');
}

TEST(Clock, NoBlankerWhenIdleTimeIsZero) {
  test::Harness h;
  G.BLANKTIME = 0;
  h.wait(3600).then([&] { EXPECT_TRUE(calendar_shown(h)); }).key('k');
  int key = 0;
  h.run([&] { key = CLOCK(); });
  EXPECT_EQ(key, 'k');
}

TEST(Clock, WaitAcrossMidnight) {
  test::Harness h(test::local_ms(1994, 8, 31, 23, 58, 0));
  G.BLANKTIME = 300;
  h.wait(119).then([&] { EXPECT_EQ(h.at(5, 56, 21), "   August 31 1994    "); });
  // The calendar follows the date at the first look after midnight...
  h.wait(2).then([&] {
    EXPECT_EQ(h.at(5, 56, 21), "  September  1 1994  ");
    EXPECT_EQ(h.attr(8, 68), color_pair_attr("BG+/B"));  // a Thursday
  });
  // ...and the idle time runs on across it: 300 seconds after 23:58.
  h.wait(193).then([&] { EXPECT_TRUE(calendar_shown(h)); });
  h.wait(2).then([&] { EXPECT_FALSE(calendar_shown(h)); });
  h.key(' ').key(K_ENTER);
  int key = 0;
  h.run([&] { key = CLOCK(); });
  EXPECT_EQ(key, K_ENTER);
}

TEST(Clock, ClockSetBackStartsTheIdleTimeAgain) {
  test::Harness h;
  G.BLANKTIME = 300;
  h.wait(200).then([&] { h.term().set_clock(test::local_ms(1994, 8, 15, 9, 30, 0)); });
  h.key(K_PGUP);
  // Idle again from the first look at 9:30:15, so the blanker comes at 9:35:30.
  h.wait(314).then([&] { EXPECT_TRUE(calendar_shown(h)); });
  h.wait(17).then([&] { EXPECT_FALSE(calendar_shown(h)); });
  h.key('x').key('y');
  int key = 0;
  h.run([&] { key = CLOCK(); });
  EXPECT_EQ(key, 'y');
}

// The button menus of the main screen wait through its clock, whose
// calendar pages on PgUp and PgDn; those of the file handler do not, and
// there PgUp ends the menu (TABFLAG).
TEST(Clock, ButtonMenuWaitsThroughTheClockOnlyWithClflag) {
  struct Case {
    const char* screen;
    bool clflag;
    int choice;
    const char* month;  // row 5, columns 56 to 76
    const char* am;     // row 23, columns 73 and 74
  } cases[] = {
      {"main screen", true, 2, "    October  1994    ", "AM"},
      {"file handler", false, 0, "                     ", "  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    test::Harness h;
    register_hooks();
    G.CLFLAG = c.clflag;
    G.TABFLAG = !c.clflag;
    G.MOUSE = false;
    PR(Prompt{.row = 4, .col = 4, .text = " A>First          "});
    PR(Prompt{.row = 6, .col = 4, .text = " B>Second         "});
    h.keys({K_PGUP, K_DOWN, K_PGUP, K_PGUP, K_ENTER});  // each wait starts anew
    int choice = -1;
    h.run([&] { choice = PRTO(); });
    EXPECT_EQ(choice, c.choice);
    EXPECT_EQ(h.at(5, 56, 21), c.month);
    EXPECT_EQ(h.at(23, 73, 2), c.am);
  }
}

}  // namespace
}  // namespace bx
