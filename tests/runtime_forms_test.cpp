#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keydecode.h"
#include "runtime/forms.h"
#include "runtime/keyboard.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"
#include "tests/harness.h"
#include "tests/key_lists.h"

namespace bx {
namespace {

using test::typed;
using test::operator+;

// One field read to its end; the variable as the form left it.
std::string edit_one(const std::string& start, const std::string& picture,
                     const std::vector<int>& keys) {
  test::Harness h;
  std::string var = start;
  for (int k : keys) h.key(k);
  h.key(K_PGDN);
  h.run([&] {
    GETLIST.clear();
    CMD_GET(5, 10, var, "VAR", picture);
    READMODAL(GETLIST);
  });
  GETLIST.clear();
  return var;
}

TEST(Forms, PicturesAndTemplates) {
  const std::string blank_phone = "   -   -    ";
  struct Case {
    const char* what;
    std::string start, picture;
    std::vector<int> keys;
    std::string want;
  } cases[] = {
      {"plain overwrite", "hello", "", typed("J"), "Jello"},
      {"upper case", "abcde", "@!", typed("xy"), "XYcde"},
      {"letters only", "     ", "@A", typed("a1b-c"), "abc  "},
      {"first key clears", "hello", "@K", typed("x"), "x    "},
      {"cursor key keeps the text", "hello", "@K", std::vector<int>{K_RIGHT} + typed("x"), "hxllo"},
      {"End keeps the text", "ab   ", "@K", std::vector<int>{K_END} + typed("c"), "abc  "},
      {"clears and upper", "hello", "@K@!", typed("ab"), "AB   "},
      {"upper and clears", "hello", "@!@K", typed("ab"), "AB   "},
      {"refused key does not clear", "hello", "@K@A", typed("1"), "hello"},
      {"scroll window edits the whole", std::string(10, ' '), "@!@S4", typed("abcdefg"),
       "ABCDEFG   "},
      {"phone digits", blank_phone, "999-999-9999", typed("5551234567"), "555-123-4567"},
      {"phone refuses letters", blank_phone, "999-999-9999", typed("5a5"), "55 -   -    "},
      {"template fills an empty variable", "", "999-999-9999", typed("12"), "12 -   -    "},
      {"template keeps a longer variable", "12345", "99", typed("7"), "72345"},
      {"template upper", "ab", "!X", typed("cd"), "Cd"},
      {"template logical", " ", "Y", typed("xy"), "Y"},
      {"backspace", "abcd ", "", std::vector<int>{K_END, K_BS, K_BS}, "ab   "},
      {"delete", "abcd ", "", std::vector<int>{K_RIGHT, K_DEL}, "acd  "},
      {"ctrl-y blanks to the end", "abcd ", "", std::vector<int>{K_RIGHT, K_CTRL_Y}, "a    "},
      {"home", "abc", "", std::vector<int>{K_END, K_HOME} + typed("x"), "xbc"},
      {"left then type", "abc", "", std::vector<int>{K_RIGHT, K_RIGHT, K_LEFT} + typed("x"), "axc"},
      {"insert shifts right", "abc  ", "", std::vector<int>{K_INS} + typed("xy"), "xyabc"},
      {"insert drops the last", "abcde", "", std::vector<int>{K_INS} + typed("x"), "xabcd"},
      {"insert keeps fixed characters", "123-456-7890", "999-999-9999",
       std::vector<int>{K_INS} + typed("9"), "912-456-7890"},
      {"delete keeps fixed characters", "123-456-7890", "999-999-9999", std::vector<int>{K_DEL},
       "23 -456-7890"},
      {"backspace skips fixed characters", "123-456-7890", "999-999-9999",
       std::vector<int>{K_RIGHT, K_RIGHT, K_RIGHT, K_BS}, "12 -456-7890"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(edit_one(c.start, c.picture, c.keys), c.want) << c.what;
  }
}

TEST(Forms, ScrollingWindowShowsTheCursorPart) {
  test::Harness h;
  std::string var(10, ' ');
  std::string shown_after_typing;
  h.type("abcdef").then([&] { shown_after_typing = h.at(5, 10, 4); }).key(K_HOME).then([&] {
    EXPECT_EQ(h.at(5, 10, 4), "abcd");
    EXPECT_EQ(h.term().cursor().col, 10);
  });
  h.key(K_PGDN);
  h.run([&] {
    GETLIST.clear();
    CMD_GET(5, 10, var, "VAR", "@S4");
    READMODAL(GETLIST);
  });
  EXPECT_EQ(shown_after_typing, "def ");  // four columns, the cursor in the last
  EXPECT_EQ(h.at(5, 14, 1), " ");         // nothing beyond the window
}

TEST(Forms, MaskedFieldNeverShowsTheText) {
  test::Harness h;
  std::string pass = "OLD     ";
  std::vector<std::string> seen;
  h.then([&] { seen.push_back(h.row(5)); });
  for (char c : std::string("Secret")) {
    h.key(c).then([&] { seen.push_back(h.row(5)); });
  }
  h.key(K_PGDN);
  h.run([&] {
    GETLIST.clear();
    CMD_GET(5, 10, pass, "PASS", "@A!@K").masked();
    READMODAL(GETLIST);
  });
  seen.push_back(h.row(5));
  GETLIST.clear();
  EXPECT_EQ(pass, "SECRET  ");
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(seen.front().substr(10, 8), "***     ");
  EXPECT_EQ(seen.back().substr(10, 8), "******  ");
  for (const auto& row : seen)
    for (const char* part : {"OLD", "S", "E", "C", "R", "T", "e", "c", "r", "t"})
      EXPECT_EQ(row.find(part), std::string::npos) << row;
}

struct ThreeFields {
  std::string a = "aaa", b = "bbb", c = "ccc";
  ReadResult result;
  void read() {
    GETLIST.clear();
    CMD_GET(5, 10, a, "A");
    CMD_GET(6, 10, b, "B");
    CMD_GET(7, 10, c, "C");
    result = READMODAL(GETLIST);
    GETLIST.clear();
  }
};

TEST(Forms, HowTheFormEnds) {
  struct Case {
    const char* what;
    std::vector<int> keys;
    bool accepted;
    std::string a, b, c;
    int key;
  } cases[] = {
      // clang-format off
      {"Esc on the last field drops it", {'x', K_ENTER, 'y', K_ENTER, 'z', K_ESC},
       false, "xaa", "ybb", "ccc", K_ESC},
      {"PgDn keeps every field", {'x', K_ENTER, 'y', K_ENTER, 'z', K_PGDN},
       true, "xaa", "ybb", "zcc", K_PGDN},
      {"Ctrl-C drops the form as Esc does", {'x', K_ENTER, 'y', K_CTRL_C},
       false, "xaa", "bbb", "ccc", K_ESC},
      {"Enter on the last field ends", {'x', K_DOWN, K_DOWN, 'z', K_ENTER},
       true, "xaa", "bbb", "zcc", K_ENTER},
      {"Down on the last field stays", {K_DOWN, K_DOWN, K_DOWN, K_DOWN, 'q', K_PGDN},
       true, "aaa", "bbb", "qcc", K_PGDN},
      {"Up on the first field stays", {K_UP, K_UP, 'q', K_PGDN},
       true, "qaa", "bbb", "ccc", K_PGDN},
      {"PgDn in the first field", {'q', K_PGDN},
       true, "qaa", "bbb", "ccc", K_PGDN},
      {"Up goes back", {K_DOWN, K_DOWN, K_UP, 'q', K_PGDN},
       true, "aaa", "qbb", "ccc", K_PGDN},
      {"a full field moves on", {'1', '2', '3', '4', '5', '6', K_PGDN},
       true, "123", "456", "ccc", K_PGDN},
      {"filling the last field keeps the cursor on its end", {K_DOWN, K_DOWN, '7', '8', '9', '0', K_ENTER},
       true, "aaa", "bbb", "780", K_ENTER},
      // clang-format on
  };
  for (const auto& c : cases) {
    test::Harness h;
    for (int k : c.keys) h.key(k);
    ThreeFields f;
    auto out = h.run([&] { f.read(); });
    ASSERT_EQ(out.how, test::Harness::End::kReturned) << c.what;
    EXPECT_EQ(f.result.accepted, c.accepted) << c.what;
    EXPECT_EQ(f.a, c.a) << c.what;
    EXPECT_EQ(f.b, c.b) << c.what;
    EXPECT_EQ(f.c, c.c) << c.what;
    EXPECT_EQ(f.result.key, c.key) << c.what;
    EXPECT_EQ(LASTKEY(), c.key) << c.what;
  }
}

TEST(Forms, SwitchesForEscapeAndConfirm) {
  test::Harness h;
  rt_state().sets.escape = false;
  rt_state().sets.confirm = true;
  h.type("1234").key(K_ESC).key(K_ENTER).type("x").key(K_PGDN);
  ThreeFields f;
  h.run([&] { f.read(); });
  EXPECT_TRUE(f.result.accepted);
  EXPECT_EQ(f.a, "124");  // stays in the full field: the last key overwrites
  EXPECT_EQ(f.b, "xbb");
}

TEST(Forms, ValidKeepsTheCursorInTheField) {
  test::Harness h;
  std::string dir = "     ", name = "     ";
  int checks = 0;
  auto no_dot = [&] {
    ++checks;
    return dir.find('.') == std::string::npos;
  };
  h.type("a.").key(K_ENTER).key(K_DOWN).then([&] { EXPECT_EQ(h.term().cursor().row, 5); });
  h.key(K_BS).type("b").key(K_ENTER).type("n").key(K_PGDN);
  ReadResult r;
  h.run([&] {
    GETLIST.clear();
    CMD_GET(5, 10, dir, "DIR", "", "", no_dot);
    CMD_GET(6, 10, name, "NAME");
    r = READMODAL(GETLIST);
  });
  GETLIST.clear();
  EXPECT_EQ(checks, 3);
  EXPECT_EQ(dir, "ab   ");
  EXPECT_EQ(name, "n    ");
  EXPECT_TRUE(r.updated);
}

TEST(Forms, WhenRunsOnEntryAndItsTypedKeysArrive) {
  test::Harness h;
  std::string skipped = "sss", path(20, ' '), last = "lll";
  int picker_opened = 0;
  auto blank_opens_picker = [&] {
    if (path.find_first_not_of(' ') == std::string::npos) {
      ++picker_opened;
      CMD_KEYBOARD("C:\\DOS\\EDIT.COM");
    }
    return true;
  };
  h.key(K_ENTER).then([&] { EXPECT_EQ(h.at(6, 10, 15), "C:\\DOS\\EDIT.COM"); });
  h.key(K_UP).key(K_ENTER).key(K_PGDN);
  h.run([&] {
    GETLIST.clear();
    CMD_GET(5, 10, skipped, "S", "", "", {}, [] { return false; });
    CMD_GET(6, 10, path, "PATH", "@!@K", "", {}, blank_opens_picker);
    CMD_GET(7, 10, last, "L");
    READMODAL(GETLIST);
  });
  GETLIST.clear();
  EXPECT_EQ(picker_opened, 1);  // a field that holds text does not open it again
  EXPECT_EQ(path, "C:\\DOS\\EDIT.COM     ");
  EXPECT_EQ(skipped, "sss");
}

TEST(Forms, SetKeyActionsRunInsideTheWait) {
  test::Harness h;
  std::vector<std::string> seen_by_help;
  SETKEY(K_F10, [](const KeyCall&) { CMD_KEYBOARD(std::string(1, static_cast<char>(K_PGDN))); });
  SETKEY(K_F1, [&](const KeyCall& call) { seen_by_help.push_back(call.var); });
  h.type("ab").key(K_F1).type("c").key(K_F10);
  ThreeFields f;
  h.run([&] { f.read(); });
  EXPECT_TRUE(f.result.accepted);
  EXPECT_EQ(f.a, "abc");
  EXPECT_EQ(seen_by_help, std::vector<std::string>{"A"});
}

TEST(Forms, InsertKeyTogglesOrRunsItsBinding) {
  {
    test::Harness h;
    SETCURSOR(SC_NORMAL);
    h.key(K_INS).then([&] { EXPECT_EQ(h.term().cursor().shape, SC_INSERT); });
    h.key(K_INS).then([&] { EXPECT_EQ(h.term().cursor().shape, SC_NORMAL); });
    h.key(K_PGDN);
    ThreeFields f;
    h.run([&] { f.read(); });
    EXPECT_FALSE(rt_state().sets.insert);
  }
  {
    test::Harness h;
    int ran = 0;
    SETKEY(K_INS, [&](const KeyCall&) { ++ran; });
    h.key(K_INS).type("x").key(K_PGDN);
    ThreeFields f;
    h.run([&] { f.read(); });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(f.a, "xaa");  // still overwriting
  }
}

TEST(Forms, FieldColours) {
  test::Harness h;
  SETCOLOR("W/B,N/G,,,GR/W");
  std::string a = "aa", b = "bb";
  h.then([&] {
    EXPECT_EQ(h.attr(5, 10), color_pair_attr("R/W"));  // in edit: the second pair
    EXPECT_EQ(h.attr(6, 10), color_pair_attr("N/BG"));
    EXPECT_EQ(h.attr(7, 10), color_pair_attr("GR/W"));  // no colour: SETCOLOR's unselected
  });
  h.key(K_DOWN).key(K_DOWN).then([&] {
    EXPECT_EQ(h.attr(5, 10), color_pair_attr("W+/B"));
    EXPECT_EQ(h.attr(6, 10), color_pair_attr("N/BG"));  // one pair serves for both
    EXPECT_EQ(h.attr(7, 10), color_pair_attr("N/G"));
  });
  h.key(K_PGDN);
  std::string c = "cc";
  h.run([&] {
    GETLIST.clear();
    CMD_GET(5, 10, a, "A", "", "W+/B,R/W");
    CMD_GET(6, 10, b, "B", "", "N/BG");
    CMD_GET(7, 10, c, "C");
    READMODAL(GETLIST);
  });
  GETLIST.clear();
}

}  // namespace
}  // namespace bx
