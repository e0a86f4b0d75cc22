#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/listkeys.h"
#include "runtime/achoice.h"
#include "runtime/color.h"
#include "runtime/keyboard.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"
#include "tests/harness.h"

namespace bx {
namespace {

std::vector<std::string> numbered(int n) {
  std::vector<std::string> items;
  for (int i = 1; i <= n; ++i) items.push_back("item" + std::to_string(i));
  return items;
}

// Window rows 5-9 (five rows), columns 10-29.
int pick(const std::vector<std::string>& items, const std::vector<int>& keys,
         const Selectable& selectable = true, const AchoiceFunc& func = nullptr, int start = 1,
         int row = 0) {
  test::Harness h;
  for (int k : keys) h.key(k);
  int result = -1;
  h.run([&] { result = ACHOICE(5, 10, 9, 29, items, selectable, func, start, row); });
  return result;
}

TEST(Achoice, MovementKeys) {
  const auto items = numbered(20);
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool wrap;
    int want;
  } cases[] = {
      // clang-format off
      {"Enter on the start", {K_ENTER}, false, 1},
      {"Down", {K_DOWN, K_DOWN, K_DOWN, K_ENTER}, false, 4},
      {"Up stops at the first", {K_UP, K_ENTER}, false, 1},
      {"Down stops at the last", {K_END, K_DOWN, K_ENTER}, false, 20},
      {"Up wraps to the last", {K_UP, K_ENTER}, true, 20},
      {"Down wraps to the first", {K_END, K_DOWN, K_ENTER}, true, 1},
      {"PgDn moves a window", {K_PGDN, K_ENTER}, false, 6},
      {"PgDn at the end", {K_PGDN, K_PGDN, K_PGDN, K_PGDN, K_PGDN, K_ENTER}, false, 20},
      {"PgUp back", {K_PGDN, K_PGDN, K_PGUP, K_ENTER}, false, 6},
      {"Home and End", {K_END, K_HOME, K_ENTER}, false, 1},
      {"Ctrl-PgDn and Ctrl-PgUp", {K_CTRL_PGDN, K_UP, K_CTRL_PGUP, K_DOWN, K_ENTER}, false, 2},
      {"Ctrl-End: the window's last", {K_CTRL_END, K_ENTER}, false, 5},
      {"Esc leaves", {K_DOWN, K_ESC}, false, 0},
      {"a letter seeks", {'I', K_ENTER}, false, 2},
      // clang-format on
  };
  for (const auto& c : cases) {
    test::Harness h;
    rt_state().sets.wrap = c.wrap;
    for (int k : c.keys) h.key(k);
    int result = -1;
    h.run([&] { result = ACHOICE(5, 10, 9, 29, items, true); });
    EXPECT_EQ(result, c.want) << c.what;
  }
}

TEST(Achoice, WindowColoursAndStartRow) {
  test::Harness h;
  SETCOLOR("W/B,GR+/G,,,N/W");
  std::vector<bool> can(20, true);
  can[8] = false;
  h.then([&] {
    EXPECT_EQ(h.at(5, 10, 20), "item8               ");  // item 10 on window row 2
    EXPECT_EQ(h.attr(7, 10), color_pair_attr("GR+/G"));
    EXPECT_EQ(h.attr(7, 29), color_pair_attr("GR+/G"));
    EXPECT_EQ(h.attr(6, 10), color_pair_attr("N/W"));  // item 9 cannot be chosen
    EXPECT_EQ(h.attr(5, 10), color_pair_attr("W/B"));
    EXPECT_EQ(h.term().cursor().row, 7);
  });
  h.keys({K_UP, K_ENTER});
  int result = -1;
  h.run([&] { result = ACHOICE(5, 10, 9, 29, numbered(20), can, nullptr, 10, 2); });
  EXPECT_EQ(result, 8);  // Up passes item 9 by
}

TEST(Achoice, KeyRoutineModes) {
  std::vector<std::string> calls;
  auto func = [&](int mode, int item, int row) {
    calls.push_back(std::to_string(mode) + ":" + std::to_string(item) + "@" + std::to_string(row));
    if (mode == AC_EXCEPT && LASTKEY() == K_ENTER) return AC_SELECT;
    if (mode == AC_EXCEPT && LASTKEY() == 'x') return AC_ABORT;
    return AC_CONT;
  };
  {
    // Idle calls come while no key is waiting: each key arrives after a pause.
    test::Harness h;
    for (int k : {K_UP, K_DOWN, K_DOWN, K_DOWN, K_ENTER}) h.wait(0.1).key(k);
    int result = -1;
    h.run([&] { result = ACHOICE(5, 10, 9, 29, numbered(3), true, func); });
    EXPECT_EQ(result, 3);
  }
  // Hitting the top or the bottom takes the place of the idle call.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"0:1@0", "1:1@0", "0:2@1", "0:3@2", "2:3@2", "3:3@2"}));
  calls.clear();
  EXPECT_EQ(pick(numbered(3), {'x'}, true, func), 0);
  calls.clear();
  EXPECT_EQ(pick({"a", "b"}, {}, false, func), 0);
  EXPECT_EQ(calls, std::vector<std::string>{"4:0@0"});
}

TEST(Achoice, LetterSearchFromTheKeyRoutine) {
  const std::vector<std::string> items = {"Drive A:", "Drive B:", "apple", "Banana",
                                          "avocado",  "  almond", "cherry"};
  struct Case {
    std::vector<int> keys;
    int want;
  } cases[] = {
      {{'a', K_ENTER}, 3},
      {{'a', 'a', K_ENTER}, 5},
      {{'A', 'a', 'a', K_ENTER}, 6},  // leading blanks do not count
      {{'a', 'a', 'a', 'a', K_ENTER}, 3},
      {{'b', K_ENTER}, 4},
      {{'z', K_ENTER}, 1},
      {{'d', K_ENTER}, 2},
      {{'d', 'd', K_ENTER}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(pick(items, c.keys, true, MCHOICE), c.want);
}

// Letters typed quickly one after another make a prefix: "do" finds the
// folder "docs" past the drive lines, as a user of mc or a file dialog
// expects; after a pause a letter starts a new one.
TEST(Achoice, TypedPrefixAndTheWheel) {
  const std::vector<std::string> items = {"Drive A:", "Drive B:",  "Drive C:", "DOS",
                                          "docs",     "Downloads", "readme"};
  struct Case {
    const char* what;
    std::vector<int> keys;  // 0: a pause of two seconds
    int want;
  } cases[] = {
      {"one letter cycles", {'d', 'd', K_ENTER}, 3},
      {"two letters", {'d', 'o', K_ENTER}, 4},
      {"three letters", {'d', 'o', 'c', K_ENTER}, 5},
      {"any case", {'D', 'O', 'W', K_ENTER}, 6},
      {"a pause starts anew", {'d', 'o', 0, 'r', K_ENTER}, 7},
      {"no such prefix: the letter alone", {'d', 'x', K_ENTER}, 2},
  };
  for (const auto& c : cases) {
    test::Harness h;
    for (int k : c.keys) {
      if (k == 0)
        h.wait(2);
      else
        h.key(k);
    }
    int result = -1;
    h.run([&] { result = ACHOICE(5, 10, 9, 29, items, true, MCHOICE); });
    EXPECT_EQ(result, c.want) << c.what;
  }
  // The wheel moves three items a notch, and stops at the ends.
  EXPECT_EQ(pick(numbered(20), {K_WHEEL_DOWN, K_WHEEL_DOWN, K_WHEEL_UP, K_ENTER}), 4);
  EXPECT_EQ(pick(numbered(20), {K_WHEEL_UP, K_ENTER}), 1);
  EXPECT_EQ(pick(numbered(5), {K_WHEEL_DOWN, K_WHEEL_DOWN, K_ENTER}), 5);
}

TEST(Achoice, MouseRowCodesMoveThenChoose) {
  // Window rows 5-9: codes 201-205. Start on item 3, shown on row 2.
  struct Case {
    std::vector<int> keys;
    int want;
  } cases[] = {
      {{203}, 3},       // the highlighted row: chosen at once
      {{205, 205}, 5},  // two rows down, then chosen
      {{201, 201}, 1},  // two rows up
      {{205, 202, 202}, 2}, {{204, K_ESC}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pick(numbered(20), c.keys, true, MCHOICE, 3, 2), c.want);
}

TEST(Achoice, FileHandlerAltKeys) {
  struct Case {
    int key;
    int result;  // 0: left without a line
    const char* typed;
  } cases[] = {
      {K_TAB, 0, ""},    {K_ALT_R, 2, "R"}, {K_ALT_E, 2, ""},  {K_ALT_D, 2, "D"}, {K_ALT_V, 2, "V"},
      {K_ALT_F, 2, "F"}, {K_ALT_C, 2, "C"}, {K_ALT_P, 2, "P"}, {K_ALT_N, 2, ""},  {K_ALT_Q, 0, "Q"},
      {K_ALT_M, 2, "M"}, {K_ENTER, 2, ""},  {K_ESC, 0, ""},
  };
  for (const auto& c : cases) {
    test::Harness h;
    h.key(K_DOWN).key(c.key);
    int result = -1;
    std::string typed;
    h.run([&] {
      result = ACHOICE(5, 10, 9, 29, numbered(5), true, MCHOICE2);
      while (NEXTKEY() != 0) typed += static_cast<char>(INKEY());
    });
    EXPECT_EQ(result, c.result) << c.key;
    EXPECT_EQ(typed, c.typed) << c.key;
  }
  // The other keys behave as in MCHOICE.
  EXPECT_EQ(pick(numbered(20), {'i', 'i', K_ENTER}, true, MCHOICE2), 3);
  EXPECT_EQ(pick(numbered(20), {204, 204}, true, MCHOICE2), 4);
}

TEST(Achoice, TenThousandItems) {
  auto items = numbered(10000);
  EXPECT_EQ(pick(items, {K_END, K_UP, K_ENTER}), 9999);
  EXPECT_EQ(pick(items, {K_CTRL_PGDN, K_PGUP, K_ENTER}), 9995);
}

}  // namespace
}  // namespace bx
