#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/alert.h"
#include "runtime/color.h"
#include "runtime/errout.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "tests/harness.h"

namespace bx {
namespace {

void busy_screen() {
  SETCOLOR("W+/B");
  SCROLL();
  for (int r = 0; r < kRows; ++r) DISPOUTAT(r, 0, std::string(80, static_cast<char>('a' + r)));
  SETCURSOR(SC_NORMAL);
  SETPOS(4, 4);
}

// CP437 bytes of a screen row.
std::string raw_row(const test::Harness& h, int r) {
  std::string s;
  for (int c = 0; c < kCols; ++c) s += static_cast<char>(h.ch(r, c));
  return s;
}

TEST(Alert, ButtonsAnswerToKeysAndTheScreenComesBack) {
  struct Case {
    std::vector<int> keys;
    int result;
  } cases[] = {
      {{K_ENTER}, 1},
      {{K_RIGHT, K_ENTER}, 2},
      {{K_TAB, K_TAB, K_TAB, K_ENTER}, 1},
      {{K_LEFT, K_ENTER}, 3},
      {{K_END, K_HOME, K_ENTER}, 1},
      {{'n'}, 2},
      {{'M'}, 3},
      {{'x', K_F10, K_ENTER}, 1},
      {{K_RIGHT, K_ESC}, 0},
  };
  for (const auto& c : cases) {
    test::Harness h;
    busy_screen();
    std::string before = h.dump();
    for (int k : c.keys) h.key(k);
    int result = -1;
    h.run([&] { result = ALERT("Save the changes?", {"Yes", "No", "Maybe"}); });
    EXPECT_EQ(result, c.result) << c.keys.size();
    EXPECT_EQ(h.dump(), before);
    EXPECT_EQ(SETCURSOR(), SC_NORMAL);
    EXPECT_EQ(ROW(), 4);
  }
}

TEST(Alert, CentredBoxWithLinesButtonsAndShadow) {
  test::Harness h;
  busy_screen();
  std::string longest(70, 'w');
  h.then([&] {
    int top = -1;
    for (int r = 0; r < kRows && top < 0; ++r)
      if (raw_row(h, r).find("First") != std::string::npos) top = r - 1;
    ASSERT_GE(top, 0);
    // Lines split at ";", each centred between columns 5 and 74; an empty
    // piece is an empty line.
    for (auto [row, text] : {std::pair{top + 1, "First"}, std::pair{top + 2, "second line"}}) {
      int at = static_cast<int>(raw_row(h, row).find(text));
      int len = static_cast<int>(std::string(text).size());
      EXPECT_LE(std::abs((at - 5) - (74 - (at + len - 1))), 1) << text;
    }
    EXPECT_EQ(raw_row(h, top + 3).substr(4, 72), std::string(72, ' '));
    EXPECT_NE(raw_row(h, top + 4).find("www"), std::string::npos);
    EXPECT_NE(raw_row(h, top + 5).find("wrapped"), std::string::npos) << "a long line wraps";
    std::string buttons = raw_row(h, top + 7);
    size_t ok = buttons.find(" Ok ");
    size_t no = buttons.find(" Cancel ");
    ASSERT_NE(ok, std::string::npos);
    ASSERT_NE(no, std::string::npos);
    EXPECT_NE(h.attr(top + 7, static_cast<int>(ok)), h.attr(top + 7, static_cast<int>(no)));
    // Frame from column 3 to 76; its shadow one row down, two columns right.
    EXPECT_EQ(h.ch(top, 3), 0xD5);
    EXPECT_EQ(h.ch(top + 8, 76), 0xBE);
    EXPECT_EQ(h.attr(top + 9, 78), 0x08);
    EXPECT_EQ(h.attr(top + 1, 78), 0x08);
    EXPECT_EQ(h.ch(top + 9, 78), 'a' + top + 9) << "the shadow keeps the characters";
  });
  h.key(K_ESC);
  h.run([&] { ALERT("First;  second line  ;;" + longest + " wrapped", {"Ok", "Cancel"}); });
}

TEST(Alert, ShownEvenWhileTheScreenHoldsBackItsUpdates) {
  test::Harness h;
  busy_screen();
  DISPBEGIN();
  DISPOUTAT(0, 0, "half drawn");
  h.then([&] {
    std::string shown;
    for (const Cell& c : h.term().frame()) shown += static_cast<char>(c.ch);
    EXPECT_NE(shown.find("Disk full"), std::string::npos);
  });
  h.key(K_ENTER);
  int result = 0;
  h.run([&] { result = ALERT("Disk full", {"Quit"}); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(DISPCOUNT(), 1);
  DISPEND();
}

TEST(ErrOut, HeldWhileTheScreenIsTakenOver) {
  test::Harness h;
  testing::internal::CaptureStderr();
  OUTERR("before\r\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "before\n");

  DISPOUTAT(0, 0, "x");
  flush_screen();  // the screen is now taken over
  testing::internal::CaptureStderr();
  OUTERR("\r\nERROR! one\r\n");
  OUTERR("two\r\n");
  std::string meanwhile = testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  release_errout();
  EXPECT_EQ(meanwhile, "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nERROR! one\ntwo\n");
  EXPECT_EQ(take_held_errout(), "");
}

}  // namespace
}  // namespace bx
