#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "core/dialogs.h"
#include "core/shared.h"
#include "desk/blanker.h"
#include "runtime/color.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "tests/harness.h"

namespace bx {
namespace {

TEST(Blanker, HeadMovesDiagonallyAndBouncesOffTheEdges) {
  struct Case {
    TrailPos p, q, next;
  } cases[] = {
      {{10, 40}, {0, 0}, {11, 41}},    // first step: down and right
      {{0, 0}, {0, 0}, {1, 1}},        // standing still counts as down and right
      {{24, 40}, {23, 39}, {23, 41}},  // bottom row
      {{12, 0}, {11, 1}, {13, 1}},     // left column
      {{0, 0}, {1, 1}, {1, 1}},        // top-left corner
      {{5, 79}, {6, 78}, {4, 78}},     // right column
      {{0, 50}, {1, 49}, {1, 51}},     // top row
      {{24, 79}, {23, 78}, {23, 78}},  // bottom-right corner
      {{23, 41}, {24, 40}, {22, 42}},  // on after a bounce
      {{8, 8}, {9, 9}, {7, 7}},        // up and left
      {{8, 8}, {7, 9}, {9, 7}},        // down and left
  };
  for (const auto& c : cases) {
    TrailPos n = next_head(c.p, c.q);
    EXPECT_EQ(n, c.next) << c.p.row << "," << c.p.col << " from " << c.q.row << "," << c.q.col;
  }
}

struct Lit {
  int row, col;
  char ch;
  uint8_t attr;
};

// The cells that are not blank.
std::vector<Lit> lit_cells(const test::Harness& h) {
  std::vector<Lit> out;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      if (h.ch(r, c) != ' ') out.push_back({r, c, static_cast<char>(h.ch(r, c)), h.attr(r, c)});
  return out;
}

TEST(Blanker, MessageCrawlsAlongATrailOnABlackScreen) {
  struct Case {
    const char* count;
    const char* message;
    bool colour;
    int trail_cells;  // characters shown per trail
  } cases[] = {
      {"1", "ABC", true, 3},
      {"1", "ABC", false, 3},
      {"1", "Z", true, 1},
      {"0", "ABC", true, 0},
  };
  for (const auto& c : cases) {
    test::Harness h;
    G.VD = c.colour;
    set_random_seed(4321.5);
    h.wait(1.9).then([&] {
      auto lit = lit_cells(h);
      ASSERT_EQ(static_cast<int>(lit.size()), c.trail_cells) << c.message;
      std::string text;
      for (size_t i = 0; i < lit.size(); ++i) {
        if (!c.colour) {
          EXPECT_EQ(lit[i].attr, 0x07);
        }
        EXPECT_EQ(lit[i].attr & 0xF0, 0) << "on black";
        EXPECT_NE(lit[i].attr & 0x0F, 0) << "a palette colour";
      }
      // The message reads along the trail: neighbours are diagonal.
      std::sort(lit.begin(), lit.end(), [](const Lit& a, const Lit& b) { return a.ch < b.ch; });
      for (size_t i = 1; i < lit.size(); ++i) {
        EXPECT_EQ(std::abs(lit[i].row - lit[i - 1].row), 1);
        EXPECT_EQ(std::abs(lit[i].col - lit[i - 1].col), 1);
      }
      for (int r = 0; r < kRows; ++r)
        for (int col = 0; col < kCols; ++col)  // black everywhere
          ASSERT_EQ(h.attr(r, col) & 0xF0, 0) << r << "," << col;
    });
    h.key(K_ESC);
    h.run([&] { BLANKER(c.count, c.message, "0.2"); });
  }
}

TEST(Blanker, EmptyMessageShowsABuiltInOne) {
  const std::vector<std::string> builtin = {
      "... Press any key ...",          "... Squeeze any key ...",
      "... Fondle any key ...",         "... Save the screen ...",
      "... Connect the dots ...",       "... Screen savers anonymous ...",
      "... Stop looking at me ...",     "... I taught I thaw a puddy tat ...",
      "... Catch the wave ...",         "... Depress any key ...",
      "... Pound any key ...",          "... Press the ANY key ...",
      "... I'm having so much fun ...", "... You are feeling sleepy ...",
      "... Bounce Bounce Bounce ...",
  };
  auto letters = [](std::string s) {
    std::erase(s, ' ');
    std::sort(s.begin(), s.end());
    return s;
  };
  std::map<std::string, int> seen;
  for (double seed : {1.0, 777.25, 40000.5, 61234.0, 86399.99}) {
    test::Harness h;
    set_random_seed(seed);
    h.wait(8.1).then([&] {  // 40 steps: every message is out whole
      std::string shown;
      for (const auto& l : lit_cells(h)) shown += l.ch;
      seen[letters(shown)]++;
      bool known = std::any_of(builtin.begin(), builtin.end(),
                               [&](const std::string& m) { return letters(m) == letters(shown); });
      EXPECT_TRUE(known) << shown;
    });
    h.key('x');
    h.run([] { BLANKER("1", "", "0.2"); });
  }
  EXPECT_GT(seen.size(), 1u) << "a new message is drawn each run";
}

TEST(Blanker, PutsBackScreenColoursAndCursorAndTakesTheKey) {
  test::Harness h;
  SETCOLOR("W+/B");
  SCROLL();
  DISPBOX(3, 5, 9, 40, 2, "GR+/R");
  DISPOUTAT(5, 8, "Some menu text", "N/W");
  DISPOUTAT(24, 70, "corner", "BG+/G");
  SETCOLOR("GR+/B,W+/R");
  SETCURSOR(SC_INSERT);
  SETPOS(7, 9);
  std::string before = h.dump();

  h.wait(2).then([&] { EXPECT_NE(h.dump(), before); });
  h.key(K_ENTER).key('q');
  auto out = h.run([] { BLANKER("3", "Hello", "0.2"); });
  ASSERT_EQ(out.how, test::Harness::End::kReturned);
  EXPECT_EQ(h.dump(), before);
  EXPECT_EQ(SETCOLOR(), "GR+/B,W+/R");
  EXPECT_EQ(SETCURSOR(), SC_INSERT);
  EXPECT_EQ(ROW(), 7);
  EXPECT_EQ(COL(), 9);
  EXPECT_EQ(INKEY(), 'q') << "the Enter that ended the blanker is gone";
}

}  // namespace
}  // namespace bx
