#include <gtest/gtest.h>

#include "core/prompt.h"
#include "core/shared.h"
#include "native/mouse.h"
#include "run/mainscreen.h"
#include "runtime/keyboard.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "tests/harness.h"

namespace bx {
namespace {

// n buttons of the main screen: two columns, neighbours Up n-2, Down n+2,
// Left/Right the other button of the row.
void main_screen_buttons(int n) {
  for (int i = 1; i <= n; ++i)
    MAIN_BUTTON(i, n, PADR("Button " + std::to_string(i), 16), "message " + std::to_string(i));
}

int run_menu(test::Harness& h, int start, std::initializer_list<int> keys, int buttons = 5) {
  int choice = start;
  h.keys(keys);
  h.run([&] {
    main_screen_buttons(buttons);
    PRTO(&choice);
  });
  return choice;
}

TEST(ButtonMenu, NeighboursOfTheMainScreen) {
  struct Case {
    int start;
    std::initializer_list<int> keys;
    int chosen;
  } cases[] = {
      {5, {K_DOWN, K_ENTER}, 5},   // no button below
      {5, {K_RIGHT, K_ENTER}, 5},  // Right's target 6 lies outside
      {1, {K_UP, K_ENTER}, 1},     // Up's target -1
      {1, {K_END, K_ENTER}, 5},
      {4, {K_HOME, K_ENTER}, 1},
      {1, {K_DOWN, K_DOWN, K_ENTER}, 5},
      {3, {K_RIGHT, K_ENTER}, 4},
      {4, {K_LEFT, K_UP, K_ENTER}, 1},
      {0, {K_ENTER}, 1},  // start values outside the prompts start on 1
      {-3, {K_ENTER}, 1},
      {9, {K_ENTER}, 1},
  };
  for (const auto& c : cases) {
    test::Harness h;
    EXPECT_EQ(run_menu(h, c.start, c.keys), c.chosen) << "start " << c.start;
  }
}

TEST(ButtonMenu, WrapWithoutTargets) {
  for (bool wrap : {true, false}) {
    test::Harness h;
    rt_state().sets.wrap = wrap;
    int a = 1, b = 3;
    h.keys({K_UP, K_ENTER, K_DOWN, K_ENTER});
    h.run([&] {
      for (int i = 0; i < 3; ++i) PR({.row = i, .col = 0, .text = " Item " + std::to_string(i)});
      PRTO(&a);
      for (int i = 0; i < 3; ++i) PR({.row = i, .col = 0, .text = " Item " + std::to_string(i)});
      PRTO(&b);
    });
    EXPECT_EQ(a, wrap ? 3 : 1);
    EXPECT_EQ(b, wrap ? 1 : 3);
  }
}

TEST(ButtonMenu, HotKeysAndDoubleClick) {
  struct Case {
    const char* dclick;
    std::initializer_list<int> keys;
    int chosen;
  } cases[] = {
      {"Y", {'c', K_ESC}, 0},  // first press only highlights ...
      {"Y", {'c', 'C'}, 3},    // ... the second one selects
      {"N", {'c'}, 3},         // one press selects
      {"Y", {'a'}, 1},         // the current prompt's hot key selects at once
      {"N", {'a'}, 1},
  };
  for (const auto& c : cases) {
    test::Harness h;
    G.DCLICK = c.dclick;
    int choice = 1;
    h.keys(c.keys);
    auto out = h.run([&] {
      main_screen_buttons(5);
      PRTO(&choice);
    });
    EXPECT_EQ(out.how, test::Harness::End::kReturned);
    EXPECT_EQ(choice, c.chosen) << c.dclick;
  }
}

TEST(ButtonMenu, EscStoresZeroAndTheFirstOfTwoEqualHotKeysWins) {
  test::Harness h;
  int choice = 2;
  G.DCLICK = "N";
  h.keys({K_ESC});
  h.run([&] {
    main_screen_buttons(3);
    EXPECT_EQ(PRTO(&choice), 0);
  });
  EXPECT_EQ(choice, 0);

  h.keys({'X'});
  int got = 0;
  h.run([&] {
    PR({.row = 1, .col = 0, .text = " Xray"});
    PR({.row = 3, .col = 0, .text = " Xylophone"});
    PR({.row = 5, .col = 0, .text = " Zulu"});
    int start = 3;
    got = PRTO(&start);
  });
  EXPECT_EQ(got, 1);
}

TEST(ButtonMenu, HotLettersBeyondAscii) {
  // "\x9A" is a capital U with umlaut and "\xE1" a sharp s in CP437; as
  // keys they arrive as 154 and 225, and Alt-F2 (-31) is not the sharp s.
  struct Case {
    int key;
    int chosen;
  } cases[] = {{0x9A, 2}, {0xE1, 3}, {alt_fkey(2), 1}};
  for (const auto& c : cases) {
    test::Harness h;
    G.DCLICK = "N";
    h.keys({c.key, K_ENTER});
    int got = -1;
    h.run([&] {
      PR({.row = 1, .col = 0, .text = " One"});
      PR({.row = 3,
          .col = 0,
          .text = " \x9A"
                  "bersicht"});
      PR({.row = 5,
          .col = 0,
          .text = " \xE1"
                  "tze"});
      got = PRTO();
    });
    EXPECT_EQ(got, c.chosen) << c.key;
  }
}

TEST(ButtonMenu, ActionsF10AndTabKeys) {
  test::Harness h;
  int runs = 0;
  h.keys({K_ENTER, K_ENTER, K_F10, K_DOWN, K_ENTER});
  int got = -1;
  h.run([&] {
    PR({.row = 1, .col = 0, .text = " Run", .action = [&] { ++runs; }});
    PR({.row = 3, .col = 0, .text = " Other"});
    got = PRTO();
  });
  EXPECT_EQ(runs, 3);  // Enter runs the action and the menu stays; F10 runs it too
  EXPECT_EQ(G.MAINTF, 1);
  EXPECT_EQ(got, 2);

  for (int k : {K_TAB, K_PGUP, K_PGDN, K_CTRL_PGUP, K_CTRL_PGDN, K_ALT_M}) {
    test::Harness t;
    G.TABFLAG = true;
    t.keys({k});
    int r = -1;
    t.run([&] {
      PR({.row = 1, .col = 0, .text = " One"});
      r = PRTO();
    });
    EXPECT_EQ(r, 0) << k;
  }
  test::Harness t;
  G.TABFLAG = false;
  t.keys({K_TAB, K_ENTER});
  int r = -1;
  t.run([&] {
    PR({.row = 1, .col = 0, .text = " One"});
    r = PRTO();
  });
  EXPECT_EQ(r, 1);
}

TEST(ButtonMenu, DrawingShadowMessageAndHotSpot) {
  test::Harness h;
  G.MOUSE = MS_ON();
  h.then([&] {
    EXPECT_EQ(h.at(4, 4, 20), " A>Button 1         ");
    EXPECT_EQ(h.attr(4, 5), color_pair_attr("GR+/G"));
    EXPECT_EQ(h.attr(4, 4), color_pair_attr("N/G"));
    EXPECT_EQ(h.attr(4, 29), color_pair_attr("GR/W"));
    EXPECT_EQ(h.attr(4, 30), color_pair_attr("BG+/W"));
    EXPECT_EQ(h.ch(4, 24), 0xDC);
    EXPECT_EQ(h.ch(5, 5), 0xDF);
    EXPECT_EQ(h.ch(5, 24), 0xDF);
    EXPECT_EQ(h.attr(5, 5), color_pair_attr("N+/B"));
    EXPECT_EQ(h.at(23, 4, 9), "message 1");
    EXPECT_EQ(h.attr(23, 4), color_pair_attr("BG+/B"));
    EXPECT_EQ(hot_spot(4 * 80 + 29), 'B');
    EXPECT_EQ(hot_spot(4 * 80 + 49), 'B');
    EXPECT_EQ(hot_spot(4 * 80 + 50), 0);
  });
  h.key(K_RIGHT).then([&] {
    EXPECT_EQ(h.attr(4, 4), color_pair_attr("GR/W"));  // back to unselected
    EXPECT_EQ(h.at(23, 4, 9), "message 2");
  });
  // With double-click on, a click on another button highlights it and a
  // second click selects it.
  h.click(4, 10).click(4, 10);
  int choice = 1;
  h.run([&] {
    SETCOLOR("W/B");
    SCROLL();
    main_screen_buttons(2);
    PRTO(&choice);
  });
  EXPECT_EQ(choice, 1);
}

}  // namespace
}  // namespace bx
