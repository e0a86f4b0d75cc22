#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/textpieces.h"
#include "runtime/keyboard.h"
#include "runtime/strings.h"
#include "runtime/viewer.h"
#include "tests/harness.h"

namespace bx {
namespace {

TEST(TextPieces, LinesReadBackwardsMatchLinesReadForwards) {
  test::TempDrive drive;
  std::mt19937 rng(7);
  std::string text;
  // Short and long lines, LF and CR LF, a line exactly one margin long, and
  // a run without line feeds that crosses several pieces.
  for (int i = 0; i < 400; ++i) {
    int len = static_cast<int>(rng() % 40);
    text += std::string(static_cast<size_t>(len), static_cast<char>('a' + i % 26));
    text += rng() % 2 ? "\r\n" : "\n";
    if (i == 100) text += std::string(16, 'm') + "\r\n" + std::string(16, 'n') + "\n";
    if (i == 200) text += std::string(3000, 'z');
  }
  text += "last";
  drive.write("t.txt", text);
  TextPieces f;
  ASSERT_EQ(f.open(drive.host("t.txt").string(), 512, 16), 0);
  std::vector<int64_t> forward;
  for (int64_t p = 0; f.has_line(p); p = f.next(p)) forward.push_back(p);
  std::vector<int64_t> backward{f.last()};
  while (backward.back() > 0) backward.push_back(f.prev(backward.back()));
  std::vector<int64_t> reversed(backward.rbegin(), backward.rend());
  EXPECT_EQ(forward, reversed);
  std::string joined;
  for (int64_t p : forward) {
    std::string l = f.line(p);
    EXPECT_LE(l.size(), 16u);
    EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos);
    joined += l;
  }
  std::string without_ends;
  for (char c : text)
    if (c != '\r' && c != '\n') without_ends += c;
  EXPECT_EQ(joined, without_ends);
  EXPECT_EQ(f.line(f.last()), "last");
}

struct ViewerFixture : ::testing::Test {
  test::Harness h;
  test::TempDrive drive;
  int run(bool browse = false, int margin = 128) {
    int key = -1;
    h.run([&] {
      ASSERT_EQ(
          FT_DFSETUP("C:\\VIEW.TXT", 4, 0, 8, 79, 1, 0x0F, 0x0E, "Qq", browse, 1, margin, 4096), 0);
      key = FT_DISPFIL();
      FT_DFCLOSE();
    });
    return key;
  }
  void write_lines(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
    drive.write("view.txt", text);
  }
};

TEST_F(ViewerFixture, BarMovesAndScrolls) {
  write_lines(30);
  h.then([&] {
    EXPECT_EQ(h.at(4, 0, 7), "line 1 ");
    EXPECT_EQ(h.attr(4, 0), 0x0E);
    EXPECT_EQ(h.attr(4, 79), 0x0E);
    EXPECT_EQ(h.attr(5, 0), 0x0F);
  });
  h.keys({K_DOWN, K_DOWN}).then([&] {
    EXPECT_EQ(h.at(4, 0, 7), "line 1 ");
    EXPECT_EQ(h.attr(6, 0), 0x0E);
  });
  h.keys({K_DOWN, K_DOWN, K_DOWN}).then([&] {
    EXPECT_EQ(h.at(4, 0, 7), "line 2 ");  // the fifth Down scrolls
    EXPECT_EQ(h.attr(8, 0), 0x0E);
  });
  h.key(K_END).then([&] {
    EXPECT_EQ(h.at(4, 0, 7), "line 26");
    EXPECT_EQ(h.at(8, 0, 7), "line 30");
    EXPECT_EQ(h.attr(8, 0), 0x0E);
  });
  h.keys({K_DOWN, K_PGUP}).then([&] { EXPECT_EQ(h.at(4, 0, 7), "line 21"); });
  h.key(K_HOME).then([&] { EXPECT_EQ(h.at(4, 0, 7), "line 1 "); });
  h.key('q');
  EXPECT_EQ(run(), 'q');
}

TEST_F(ViewerFixture, ExitKeys) {
  write_lines(3);
  for (int key : {int{K_ENTER}, int{K_ESC}, int{'Q'}}) {
    h.key('x').key(K_F2).key(key);
    EXPECT_EQ(run(), key);
  }
}

TEST_F(ViewerFixture, BrowseScrollsWithoutABar) {
  write_lines(30);
  h.key(K_DOWN).then([&] {
    EXPECT_EQ(h.at(4, 0, 7), "line 2 ");
    EXPECT_EQ(h.attr(4, 0), 0x0F);
  });
  h.key(K_END).then([&] { EXPECT_EQ(h.at(8, 0, 7), "line 30"); });
  h.key(K_ESC);
  run(true);
}

TEST_F(ViewerFixture, BinaryBytesAsGlyphsAndLongLinesInPieces) {
  std::string bin = "A\x01\xB0\tB\r\n";
  bin += std::string(300, 'x') + "\n" + "end";
  drive.write("view.txt", bin);
  h.then([&] {
    EXPECT_EQ(h.ch(4, 0), 'A');
    EXPECT_EQ(h.ch(4, 1), 0x01);  // shown as its glyph
    EXPECT_EQ(h.ch(4, 2), 0xB0);
    EXPECT_EQ(h.at(4, 3, 6), "     B");
    EXPECT_EQ(h.ch(4, 9), ' ');  // the CR LF is not shown
    EXPECT_EQ(h.at(5, 0, 80), std::string(80, 'x'));
    EXPECT_EQ(h.at(7, 0, 45), std::string(44, 'x') + " ");
    EXPECT_EQ(h.at(8, 0, 4), "end ");
  });
  h.keys({K_RIGHT, K_RIGHT}).then([&] { EXPECT_EQ(h.at(4, 0, 7), "\xE2\x96\x91     B"); });
  h.key(K_ESC);
  run(false, 128);
}

// The file editor's viewer: the name and where the window stands on a
// status line, a search as in less, and the mouse wheel.
TEST_F(ViewerFixture, StatusSearchAndWheel) {
  write_lines(30);
  auto status = [&](const char* where) {
    return [this, where] {
      EXPECT_EQ(h.at(3, 0, 12), " C:\\VIEW.TXT");
      EXPECT_EQ(TRIM(h.row(3)).substr(TRIM(h.row(3)).size() - std::string(where).size()), where);
    };
  };
  h.then(status("Top"));
  h.keys({K_WHEEL_DOWN, K_WHEEL_DOWN}).then([&] {
    EXPECT_EQ(h.at(4, 0, 7), "line 7 ");
    status("34%")();  // by bytes, to the window's last line
  });
  h.key(K_WHEEL_UP).then([&] { EXPECT_EQ(h.at(4, 0, 7), "line 4 "); });
  // "/" asks, on the status line; the line found comes to the top.
  h.key('/').then([&] { EXPECT_EQ(h.at(3, 0, 7), " Find: "); });
  h.type("LINE 2\r").then([&] {
    EXPECT_EQ(h.at(4, 0, 7), "line 20");
    EXPECT_EQ(h.attr(4, 0), 0x0E);  // the current line
  });
  h.key('n').then([&] { EXPECT_EQ(h.at(4, 0, 7), "line 21"); });
  h.keys({K_END, 'n'}).then([&] {
    EXPECT_EQ(h.at(4, 0, 7), "line 2 ");  // round the end
    EXPECT_NE(h.row(3).find("Search wrapped"), std::string::npos) << h.row(3);
  });
  h.keys({K_F7}).type("nowhere\r").then([&] {
    EXPECT_NE(h.row(3).find("Not found"), std::string::npos) << h.row(3);
    EXPECT_EQ(h.at(4, 0, 7), "line 2 ");
  });
  h.key(K_END).then(status("End"));
  h.key('q');
  h.run([&] {
    ASSERT_EQ(FT_DFSETUP("C:\\VIEW.TXT", 4, 0, 8, 79, 1, 0x0F, 0x0E, "Qq", false, 1, 128, 4096), 0);
    FT_DFSTATUS(3, "C:\\VIEW.TXT");
    EXPECT_EQ(FT_DISPFIL(), 'q');
    FT_DFCLOSE();
  });
}

TEST_F(ViewerFixture, MissingFile) {
  h.run([&] {
    EXPECT_EQ(FT_DFSETUP("C:\\NONE.TXT", 4, 0, 8, 79, 1, 15, 14, "", false, 1, 128, 4096), 2);
    EXPECT_EQ(FT_DISPFIL(), 0);
    FT_DFCLOSE();
  });
}

}  // namespace
}  // namespace bx
