#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <memory>

#include "core/dialogs.h"
#include "core/prompt.h"
#include "core/shared.h"
#include "platform/headless_terminal.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/errout.h"
#include "runtime/files.h"
#include "runtime/keyboard.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"
#include "runtime/viewer.h"
#include "tests/harness.h"

namespace bx {
namespace {

TEST(ColorString, PairsAndSlots) {
  struct Case {
    const char* text;
    uint8_t attr;
  } cases[] = {
      {"W+/B", 0x1F},  {"N/W", 0x70},  {"GR+/BG", 0x3E}, {"BG+/B", 0x1B}, {"N+/B", 0x18},
      {"RB/GR", 0x65}, {"GB/N", 0x03}, {"W/", 0x07},     {"/R", 0x40},    {"15/1", 0x1F},
      {"W/N*", 0x87},  {"I", 0x70},    {"r+/g", 0x2C},   {"", 0x00},
  };
  for (const auto& c : cases) EXPECT_EQ(color_pair_attr(c.text), c.attr) << c.text;

  ColorSpec two = ColorSpec::parse("N+/BG, GR+/G");
  EXPECT_EQ(two.standard(), 0x38);
  EXPECT_EQ(two.enhanced(), 0x2E);
  EXPECT_EQ(two.given, 2);
}

TEST(ColorString, SetcolorKeepsLeftOutPairs) {
  test::Harness h;
  SETCOLOR("W/B,GR+/R,N,N,B/W");
  std::string old = SETCOLOR("W+/G");
  EXPECT_EQ(old, "W/B,GR+/R,N,N,B/W");
  EXPECT_EQ(current_colors().standard(), 0x2F);
  EXPECT_EQ(current_colors().enhanced(), 0x4E);
  EXPECT_EQ(current_colors().unselected(), 0x71);
}

TEST(Screen, TextBoxScrollAndRestore) {
  test::Harness h;
  SETCOLOR("W/B");
  SCROLL();
  DISPOUTAT(1, 78, "abc", "GR+/R");
  EXPECT_EQ(h.at(1, 78, 2), "ab");  // cut at the right edge
  EXPECT_EQ(h.attr(1, 78), 0x4E);
  EXPECT_EQ(COL(), 81);

  SavedScreen saved = SAVESCREEN(5, 10, 7, 20);
  DISPBOX(5, 10, 7, 20, "\xD5\xCD\xB8\xB3\xBE\xCD\xD4\xB3 ");
  EXPECT_EQ(h.at(5, 10, 11), "╒═════════╕");
  EXPECT_EQ(h.at(6, 10, 11), "│         │");
  EXPECT_EQ(h.at(7, 10, 11), "╘═════════╛");
  RESTSCREEN(saved);
  EXPECT_EQ(h.at(5, 10, 11), std::string(11, ' '));

  DISPOUTAT(10, 0, "one");
  DISPOUTAT(11, 0, "two");
  SCROLL(10, 0, 11, 79, 1);
  EXPECT_EQ(h.at(10, 0, 3), "two");
  EXPECT_EQ(h.at(11, 0, 3), "   ");
}

TEST(Screen, DisplayUpdatesHeldBackUntilOutermostEnd) {
  test::Harness h;
  int before = h.term().frames();
  DISPBEGIN();
  DISPBEGIN();
  DISPOUTAT(0, 0, "x");
  DISPEND();
  EXPECT_EQ(h.term().frames(), before);
  DISPEND();
  EXPECT_EQ(h.term().frames(), before + 1);
  EXPECT_EQ(h.term().frame()[0].ch, 'x');
}

TEST(Screen, CursorShapes) {
  test::Harness h;
  EXPECT_EQ(SETCURSOR(SC_INSERT), SC_NORMAL);
  EXPECT_EQ(SETCURSOR(SC_NONE), SC_INSERT);
  EXPECT_EQ(SETCURSOR(), SC_NONE);
}

TEST(Keyboard, TypeAheadRingAndTimedWaits) {
  test::Harness h;
  h.key('a').wait(5).key('b');
  EXPECT_EQ(INKEY(), 'a');
  EXPECT_EQ(INKEY(2.0), 0);  // only two of the five seconds pass
  EXPECT_EQ(INKEY(0), 'b');  // waits on until the key comes
  EXPECT_EQ(LASTKEY(), 'b');

  CMD_KEYBOARD("xy");
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(ring_put(K_ENTER));
  EXPECT_FALSE(ring_put(K_ENTER));  // a full ring drops the key
  EXPECT_EQ(INKEY(), 'x');
  EXPECT_EQ(INKEY(), 'y');
  EXPECT_EQ(INKEY(), K_ENTER);
  CLEAR_TYPEAHEAD();
  EXPECT_EQ(INKEY(), 0);
}

TEST(Keyboard, SetkeyActionsAndMouseRoutine) {
  test::Harness h;
  int runs = 0;
  SETKEY(K_F1, [&](const KeyCall&) { ++runs; });
  EXPECT_TRUE(run_setkey(K_F1));
  EXPECT_FALSE(run_setkey(K_F2));
  EXPECT_EQ(runs, 1);
  SETKEY(K_F1, nullptr);
  EXPECT_EQ(SETKEY(K_F1), nullptr);

  set_mouse_routine([](int row, int col) {
    if (row == 3 && col == 4) ring_put('M');
  });
  h.click(0, 0).click(3, 4);
  EXPECT_EQ(INKEY(0), 'M');  // the press on a cell with no key gives nothing
}

// A terminal that has gone away (hung up, or asked by a signal to end).
struct EndedTerminal : HeadlessTerminal {
  explicit EndedTerminal(int status) : HeadlessTerminal(0), status(status) {}
  InputEvent wait_input(int) override { return {InputEvent::kEnd, status}; }
  int status;
};

TEST(Keyboard, TheTerminalsEndEndsTheProgram) {
  for (int status : {128 + SIGHUP, 128 + SIGTERM}) {
    rt_install(std::make_unique<EndedTerminal>(status));
    try {
      INKEY(0);
      ADD_FAILURE() << "no end";
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, status);
    }
  }
  rt_install(std::make_unique<HeadlessTerminal>(0));
}

TEST(Strings, XbaseHelpers) {
  EXPECT_EQ(PADR("ab", 4), "ab  ");
  EXPECT_EQ(PADL("ab", 4), "  ab");
  EXPECT_EQ(PADC("ab", 5), " ab  ");
  EXPECT_EQ(ALLTRIM("  a b  "), "a b");
  EXPECT_EQ(SUBSTR("abcdef", 2, 3), "bcd");
  EXPECT_EQ(RIGHT("abc", 5), "abc");
  EXPECT_EQ(AT("c", "abcabc"), 3);
  EXPECT_EQ(RAT("c", "abcabc"), 6);
  EXPECT_EQ(STRTRAN("DOS UTILITIES", " ", "^"), "DOS^UTILITIES");
  EXPECT_EQ(STR(42, 5), "   42");
  EXPECT_EQ(VAL("12x"), 12);
  EXPECT_EQ(VAL("x"), 0);
  EXPECT_TRUE(EMPTY("   "));
}

}  // namespace
// A harness made while another's test runs gets a runtime and settings of
// its own, and the outer harness finds its terminal, screen, keys and
// services as it left them. Each row is a part of the state: set in the
// outer harness, found fresh in the inner one (and changed there), and
// found as it was set once the inner harness has ended.
TEST(Harness, InnerHarnessLeavesTheOuterIntact) {
  long fresh_draw = 0, seeded_draw = 0;  // RANDOM's first draws
  {
    test::Harness h;
    fresh_draw = RANDOM(1000000);
    set_random_seed(12345);
    seeded_draw = RANDOM(1000000);
  }
  int outer_error = 0;
  struct Part {
    const char* what;
    std::function<void(test::Harness&)> set, fresh, kept;
  };
  const Part parts[] = {
      {"screen cells", [](test::Harness&) { DISPOUTAT(0, 0, "outer"); },
       [](test::Harness& inner) {
         EXPECT_EQ(inner.at(0, 0, 5), "     ");
         DISPOUTAT(0, 0, "inner");
         flush_screen();
       },
       [](test::Harness& outer) {
         EXPECT_EQ(outer.at(0, 0, 5), "outer");
         int frames = outer.term().frames();
         flush_screen();  // the outer terminal is still there
         EXPECT_EQ(outer.term().frames(), frames + 1);
       }},
      {"shared settings", [](test::Harness&) { G.CHOICE = 7; },
       [](test::Harness&) {
         EXPECT_EQ(G.CHOICE, 0);
         G.CHOICE = 3;
       },
       [](test::Harness&) { EXPECT_EQ(G.CHOICE, 7); }},
      {"type-ahead", [](test::Harness&) { CMD_KEYBOARD("x"); },
       [](test::Harness&) {
         EXPECT_EQ(NEXTKEY(), 0);
         CMD_KEYBOARD("y");
       },
       [](test::Harness&) { EXPECT_EQ(INKEY(0), 'x'); }},
      {"the last file error",
       [&](test::Harness&) {
         EXPECT_EQ(FCREATE("NO\\SUCH\\DIR\\F.TXT"), -1);
         outer_error = FERROR();
         ASSERT_NE(outer_error, 0);
       },
       [](test::Harness&) { EXPECT_EQ(FERROR(), 0); },
       [&](test::Harness&) { EXPECT_EQ(FERROR(), outer_error); }},
      {"the tables' work areas",
       [](test::Harness&) {
         ASSERT_TRUE(DBCREATE("T.DBF", {{"NAME", 'C', 10, 0}}));
         DBSELECTAR(3);
         ASSERT_TRUE(DBUSEAREA(false, "T.DBF"));
       },
       [](test::Harness&) {
         EXPECT_EQ(SELECT(), 1);
         EXPECT_FALSE(USED());
         DBSELECTAR(2);
       },
       [](test::Harness&) {
         EXPECT_EQ(SELECT(), 3);
         EXPECT_TRUE(USED());
         DBCLOSEALL();
       }},
      {"the button menu's definitions",
       [](test::Harness&) { PR(Prompt{.row = 4, .col = 4, .text = " A>First          "}); },
       [](test::Harness& inner) {
         int choice = -1;
         inner.run([&] { choice = PRTO(); });
         EXPECT_EQ(choice, 0);  // no buttons: nothing to wait for
       },
       [](test::Harness& outer) {
         int choice = -1;
         outer.key(K_ENTER).run([&] { choice = PRTO(); });
         EXPECT_EQ(choice, 1);
       }},
      {"the button menus' clock wait", [](test::Harness&) { set_clock_wait([] { return K_ESC; }); },
       [](test::Harness&) { EXPECT_FALSE(set_clock_wait([] { return K_ENTER; })); },
       [](test::Harness&) {
         KeyWait wait = set_clock_wait(nullptr);
         ASSERT_TRUE(wait);
         EXPECT_EQ(wait(), K_ESC);
       }},
      {"the RANDOM seed", [](test::Harness&) { set_random_seed(12345); },
       [&](test::Harness&) { EXPECT_EQ(RANDOM(1000000), fresh_draw); },
       [&](test::Harness&) { EXPECT_EQ(RANDOM(1000000), seeded_draw); }},
      {"the error text held while the screen is taken over",
       [](test::Harness&) {
         flush_screen();
         OUTERR("outer\r\n");
       },
       [](test::Harness&) {
         EXPECT_EQ(take_held_errout(), "");
         flush_screen();
         OUTERR("inner\r\n");
       },
       [](test::Harness&) { EXPECT_EQ(take_held_errout(), "outer\r\n"); }},
      {"the text viewer's file",
       [](test::Harness&) {
         std::ofstream("VIEW.TXT") << "outer line\r\n";
         ASSERT_EQ(FT_DFSETUP("VIEW.TXT", 0, 0, 24, 79, 1, 0x07, 0x70, "", true, 1, 128, 4096), 0);
       },
       [](test::Harness& inner) {
         int key = -1;
         inner.run([&] { key = FT_DISPFIL(); });
         EXPECT_EQ(key, 0);  // nothing set up
       },
       [](test::Harness& outer) {
         int key = -1;
         outer.key(K_ESC).run([&] { key = FT_DISPFIL(); });
         EXPECT_EQ(key, K_ESC);
         EXPECT_EQ(outer.at(0, 0, 10), "outer line");
         FT_DFCLOSE();
       }},
  };
  for (const Part& part : parts) {
    SCOPED_TRACE(part.what);
    test::Harness outer;
    test::TempDrive drive;
    part.set(outer);
    {
      test::Harness inner;
      part.fresh(inner);
    }
    part.kept(outer);
  }
}

}  // namespace bx
