#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/listkeys.h"
#include "core/shared.h"
#include "platform/cp437.h"
#include "platform/keydecode.h"
#include "runtime/keyboard.h"
#include "runtime/memoedit.h"
#include "runtime/rt_state.h"
#include "runtime/strings.h"
#include "tests/harness.h"
#include "tests/key_lists.h"

namespace bx {
namespace {

using test::typed;
using test::operator+;

struct Edited {
  std::string text;
  int lastkey;
};

Edited edit(const std::string& text, const std::vector<int>& keys, int line_length = 0,
            int right = 79) {
  test::Harness h;
  for (int k : keys) h.key(k);
  h.key(K_CTRL_W);
  std::string out;
  h.run([&] { out = MEMOEDIT(text, 2, 0, 20, right, true, nullptr, line_length, 4); });
  return {out, LASTKEY()};
}

TEST(MemoEdit, TextRoundTripsUnchanged) {
  for (const std::string text :
       {"", "one line, no line end", "dos\r\nlines\r\n", "unix\nlines\n", "no end\r\nat all",
        "mixed\r\nends\nkept\r\n", "\n\n\n", "tab\there", "bytes \x01\xB0\xFF\r"}) {
    EXPECT_EQ(edit(text, {}).text, text);
    // Moving through the whole text changes nothing either.
    EXPECT_EQ(edit(text, {K_CTRL_PGDN, K_UP, K_END, K_CTRL_HOME, K_DOWN}).text, text);
  }
}

TEST(MemoEdit, Editing) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> keys;
    std::string want;
  } cases[] = {
      {"overwrite by default", "abc", typed("X"), "Xbc"},
      {"insert after Ins", "abc", std::vector<int>{K_INS} + typed("X"), "Xabc"},
      {"typing at the line end appends", "ab\r\n", std::vector<int>{K_END} + typed("cd"),
       "abcd\r\n"},
      {"Enter splits a CR LF text", "abcd\r\n", {K_RIGHT, K_RIGHT, K_ENTER}, "ab\r\ncd\r\n"},
      {"Enter splits an LF text", "abcd\nx", {K_RIGHT, K_RIGHT, K_ENTER}, "ab\ncd\nx"},
      {"Enter in a text without line ends", "abcd", {K_END, K_ENTER}, "abcd\r\n"},
      {"Backspace at a line start joins", "ab\r\ncd\r\n", {K_DOWN, K_BS}, "abcd\r\n"},
      {"Del at a line end joins", "ab\ncd", {K_END, K_DEL}, "abcd"},
      {"Backspace and Del inside", "abcd", {K_RIGHT, K_RIGHT, K_BS, K_DEL}, "ad"},
      {"Ctrl-Y deletes the line", "one\ntwo\nthree\n", {K_DOWN, K_CTRL_Y}, "one\nthree\n"},
      {"Ctrl-Y on the last line empties it", "one\ntwo", {K_DOWN, K_CTRL_Y}, "one\n"},
      {"Ctrl-T deletes a word", "one two", {20}, "two"},
      {"Tab inserts blanks to the tab stop", "ab", {K_RIGHT, K_TAB}, "a   b"},
      {"Up and Down keep the column", "abcdef\nxy\nlmnopq",
       std::vector<int>{K_RIGHT, K_RIGHT, K_RIGHT, K_RIGHT, K_DOWN, K_DOWN} + typed("Z"),
       "abcdef\nxy\nlmnoZq"},
      {"Ctrl-PgDn goes to the end", "a\nb\nc", std::vector<int>{K_CTRL_PGDN} + typed("!"),
       "a\nb\nc!"},
      {"word moves", "one two three",
       std::vector<int>{K_CTRL_RIGHT, K_CTRL_RIGHT, K_CTRL_LEFT} + typed("T"), "one Two three"},
      {"Left at a line start goes up", "ab\ncd", std::vector<int>{K_DOWN, K_LEFT} + typed("!"),
       "ab!\ncd"},
      {"changed lines deleted, then new ones", "one\ntwo\nthree\n",
       typed("X") + std::vector<int>{K_DOWN} + typed("Y") +
           std::vector<int>{K_UP, K_CTRL_Y, K_END, K_ENTER} + typed("Z"),
       "tYo\nZ\nthree\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(edit(c.text, c.keys).text, c.want) << c.what;
}

TEST(MemoEdit, CtrlWSavesEscAbandons) {
  Edited saved = edit("abc", typed("XY"));
  EXPECT_EQ(saved.text, "XYc");
  EXPECT_EQ(saved.lastkey, K_CTRL_W);
  Edited dropped = edit("abc", typed("XY") + std::vector<int>{K_ESC});
  EXPECT_EQ(dropped.text, "abc");
  EXPECT_EQ(dropped.lastkey, K_ESC);
}

// A text the caller holds (the file editor's) is changed in place: Esc
// ends with the edits kept there, a second edit goes on from them, and
// the text hands itself over in pieces.
TEST(MemoEdit, TextHeldByTheCallerChangesInPlace) {
  MemoText text = MemoText::parse(std::string("one\r\ntwo"));
  struct Step {
    std::vector<int> keys;
    bool saved;
    std::string want;
  } steps[] = {
      {typed("X") + std::vector<int>{K_ESC}, false, "Xne\r\ntwo"},
      {std::vector<int>{K_DOWN, K_END, K_ENTER} + typed("3") + std::vector<int>{K_CTRL_W}, true,
       "Xne\r\ntwo\r\n3"},
  };
  for (const Step& s : steps) {
    test::Harness h;
    for (int k : s.keys) h.key(k);
    bool saved = !s.saved;
    h.run([&] { saved = MEMOEDIT(text, 2, 0, 20, 79); });
    EXPECT_EQ(saved, s.saved) << s.want;
    EXPECT_EQ(text.join(), s.want);
    std::string pieces;
    text.write([&](std::string_view p) { pieces += p; });
    EXPECT_EQ(pieces, s.want);
  }
}

TEST(MemoEdit, CtrlCNeverThrowsEditsAway) {
  // Typed work survives Ctrl-C; the Ctrl-W after it saves.
  Edited kept = edit("abc", typed("XY") + std::vector<int>{K_CTRL_C});
  EXPECT_EQ(kept.text, "XYc");
  EXPECT_EQ(kept.lastkey, K_CTRL_W);
  // With nothing changed it leaves as Esc.
  Edited left = edit("abc", {K_RIGHT, K_CTRL_C});
  EXPECT_EQ(left.text, "abc");
  EXPECT_EQ(left.lastkey, K_ESC);
}

TEST(MemoEdit, WordWrapStaysOnTheScreen) {
  test::Harness h;
  rt_state().sets.insert = true;
  h.type("hello world again").then([&] {
    EXPECT_EQ(h.at(2, 0, 12), "hello       ");
    EXPECT_EQ(h.at(3, 0, 12), "world       ");
    EXPECT_EQ(h.at(4, 0, 12), "again       ");
    EXPECT_EQ(h.term().cursor().row, 4);
    EXPECT_EQ(h.term().cursor().col, 5);
  });
  // Typing at the start of the first line pulls a word back down.
  h.keys({K_CTRL_HOME, K_DEL, K_DEL, K_DEL, K_DEL, K_DEL}).then([&] {
    EXPECT_EQ(h.at(2, 0, 12), " world      ");
    EXPECT_EQ(h.at(3, 0, 12), "again       ");
  });
  h.key(K_CTRL_W);
  std::string out;
  h.run([&] { out = MEMOEDIT("", 2, 0, 20, 11, true, nullptr, 10, 4); });
  EXPECT_EQ(out, " world again");
}

// The file editor's text: UTF-8 kept as it is, with the status line, undo
// and search of MemoOptions.
struct FileEdit {
  std::string text;
  bool saved;
  std::string status;  // the status line as the editor last drew it
};

FileEdit edit_file(const std::string& bytes, bool utf8, const std::vector<int>& keys,
                   const std::function<MemoLeave()>& on_leave = {}) {
  test::Harness h;
  rt_state().sets.insert = true;
  for (int k : keys) h.key(k);
  MemoText text = MemoText::parse(std::string(bytes));
  text.utf8 = utf8;
  if (text.count() == 1) text.style = Eol::kLf;
  MemoOptions options;
  options.status_row = 1;
  options.name = "NOTES.TXT";
  options.on_leave = on_leave;
  bool saved = false;
  h.run([&] { saved = MEMOEDIT(text, 2, 0, 20, 79, true, nullptr, 0, 4, options); });
  return {text.join(), saved, TRIM(h.row(1))};
}

// The keys of UTF-8 text as a user types it.
std::vector<int> utf8_keys(const std::string& utf8) {
  std::vector<int> keys;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    i += static_cast<size_t>(utf8_char(utf8, i, cp));
    keys.push_back(key_for_char(cp));
  }
  return keys;
}

TEST(MemoEdit, Utf8TextTakesEveryCharacterCp437TextWhatItHas) {
  struct Case {
    const char* what;
    std::string text;
    bool utf8;
    std::vector<int> keys;
    std::string want;
  } cases[] = {
      {"typed into ASCII", "ab\n", true,
       utf8_keys("Gr\u00fc\u00dfe \u0141\u00f3d\u017a \u65e5\u672c "),
       "Gr\u00fc\u00dfe \u0141\u00f3d\u017a \u65e5\u672c ab\n"},
      {"Backspace and Del take whole characters",
       "\u65e5\u672cx",
       true,
       {K_RIGHT, K_DEL, K_BS},
       "x"},
      {"overwrite takes a whole character", "\u00fc\u65e5", true,
       std::vector<int>{K_INS, K_RIGHT} + typed("e"), "\u00fce"},
      {"arrows step over characters", "\u0141x\u0142", true,
       std::vector<int>{K_RIGHT, K_RIGHT} + typed("-"), "\u0141x-\u0142"},
      {"CP437 text takes its own bytes",
       "Stra\xe1"
       "e",
       false, typed("\x81"),
       "\x81Stra\xe1"
       "e"},
      {"CP437 text refuses what it cannot hold", "ab", false, utf8_keys("\u0141"), "ab"},
  };
  for (const auto& c : cases) {
    FileEdit e = edit_file(c.text, c.utf8, c.keys + std::vector<int>{K_CTRL_W});
    EXPECT_EQ(e.text, c.want) << c.what;
  }
  // A character that cannot be saved is said on the status line.
  FileEdit refused = edit_file("ab", false, utf8_keys("\u0141"));
  EXPECT_NE(refused.status.find("not UTF-8"), std::string::npos) << refused.status;
}

TEST(MemoEdit, Utf8TextShowsCp437GlyphsAndQuestionMarks) {
  test::Harness h;
  MemoText text = MemoText::parse(std::string("Gr\u00fc\u00dfe \u20ac\u65e5|"));
  text.utf8 = true;
  h.then([&] {
    EXPECT_EQ(h.at(2, 0, 9), "Gr\u00fc\u00dfe ??|");
    EXPECT_EQ(h.ch(2, 2), 0x81);  // CP437's u with diaeresis
  });
  h.keys({K_END}).then([&] { EXPECT_EQ(h.term().cursor().col, 9); });  // one column each
  h.key(K_ESC);
  h.run([&] { MEMOEDIT(text, 2, 0, 20, 79); });
}

TEST(MemoEdit, StatusLineAndCtrlEnd) {
  test::Harness h;
  rt_state().sets.insert = true;
  MemoText text = MemoText::parse(std::string("one\ntwo\nthree"));
  MemoOptions options;
  options.status_row = 1;
  options.name = "C:\\NOTES.TXT";
  h.then([&] {
    EXPECT_EQ(h.at(1, 0, 13), " C:\\NOTES.TXT");
    EXPECT_EQ(h.at(1, 59, 21), "Line 1/3  Col 1  Ins ");
  });
  // Ctrl-End goes to the end of the text; Ctrl-W saves.
  h.keys({K_CTRL_END}).then([&] {
    EXPECT_NE(h.row(1).find("Line 3/3  Col 6  Ins"), std::string::npos) << h.row(1);
  });
  h.keys({'!', K_INS}).then([&] {
    EXPECT_NE(h.row(1).find("Modified  Line 3/3  Col 7  Ovr"), std::string::npos) << h.row(1);
  });
  h.keys({K_CTRL_HOME, 'O', K_CTRL_W});
  bool saved = false;
  h.run([&] { saved = MEMOEDIT(text, 2, 0, 20, 79, true, nullptr, 0, 4, options); });
  EXPECT_TRUE(saved);
  EXPECT_EQ(text.join(), "One\ntwo\nthree!");
}

TEST(MemoEdit, UndoTakesTheLastChangesBack) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> keys;
    std::string want;
  } cases[] = {
      {"a run of typing is one step", "x", typed("hello") + std::vector<int>{K_CTRL_U}, "x"},
      {"steps one by one", "x",
       typed("ab") + std::vector<int>{K_ENTER} + typed("cd") + std::vector<int>{K_CTRL_U}, "ab\nx"},
      {"Alt-Backspace too", "x",
       typed("ab") + std::vector<int>{K_ENTER} + typed("cd") + std::vector<int>{K_ALT_BS, K_ALT_BS},
       "abx"},
      {"all the way back", "one\ntwo",
       typed("A") + std::vector<int>{K_DOWN, K_CTRL_Y, K_BS, K_DEL, K_CTRL_U, K_CTRL_U, K_CTRL_U,
                                     K_CTRL_U, K_CTRL_U},
       "one\ntwo"},
      {"a deleted line comes back",
       "one\ntwo\nthree",
       {K_DOWN, K_CTRL_Y, K_CTRL_U},
       "one\ntwo\nthree"},
      {"a joined line comes apart", "ab\r\ncd", {K_DOWN, K_BS, K_CTRL_U}, "ab\r\ncd"},
      {"typing goes on where undo left it", "x",
       typed("ab") + std::vector<int>{K_CTRL_U} + typed("c"), "cx"},
  };
  for (const auto& c : cases) {
    FileEdit e = edit_file(c.text, true, c.keys + std::vector<int>{K_CTRL_W});
    EXPECT_EQ(e.text, c.want) << c.what;
  }
  // Undone to the text as it came, Esc leaves without asking.
  int asked = 0;
  FileEdit back = edit_file("x", true, typed("ab") + std::vector<int>{K_CTRL_U, K_ESC}, [&] {
    ++asked;
    return MemoLeave::kSave;
  });
  EXPECT_FALSE(back.saved);
  EXPECT_EQ(asked, 0);
}

TEST(MemoEdit, EscWithChangesAsksTheCaller) {
  struct Case {
    MemoLeave answer;
    bool saved;
  } cases[] = {{MemoLeave::kSave, true}, {MemoLeave::kDrop, false}};
  for (const auto& c : cases) {
    int asked = 0;
    FileEdit e = edit_file("x", true, typed("ab") + std::vector<int>{K_ESC}, [&] {
      ++asked;
      return c.answer;
    });
    EXPECT_EQ(e.saved, c.saved);
    EXPECT_EQ(e.text, "abx");  // the edits stay in the caller's text either way
    EXPECT_EQ(asked, 1);
  }
  // Staying: the editing goes on.
  int asked = 0;
  FileEdit stay = edit_file(
      "x", true, typed("a") + std::vector<int>{K_ESC} + typed("b") + std::vector<int>{K_CTRL_W},
      [&] { return ++asked == 1 ? MemoLeave::kStay : MemoLeave::kDrop; });
  EXPECT_TRUE(stay.saved);
  EXPECT_EQ(stay.text, "abx");
}

TEST(MemoEdit, FindAndFindAgain) {
  const std::string text = "alpha\nBeta gamma\nbeta\ndelta";
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::string want;  // "!" typed where the search left the cursor
    const char* note;  // on the status line afterwards ("" none)
  } cases[] = {
      {"F7 finds, ignoring case", std::vector<int>{K_F7} + typed("beta\r") + typed("!"),
       "alpha\n!Beta gamma\nbeta\ndelta", ""},
      {"Shift-F7 finds the next",
       std::vector<int>{K_F7} + typed("beta\r") + std::vector<int>{shift_fkey(7)} + typed("!"),
       "alpha\nBeta gamma\n!beta\ndelta", ""},
      {"Ctrl-L goes round the end",
       std::vector<int>{K_F7} + typed("ta\r") + std::vector<int>{12, 12, 12} + typed("!"),
       "alpha\nBe!ta gamma\nbeta\ndelta", "Search wrapped"},
      {"not found", std::vector<int>{K_F7} + typed("zeta\r") + typed("!"),
       "!alpha\nBeta gamma\nbeta\ndelta", "Not found"},
      {"Esc in the prompt",
       std::vector<int>{K_F7} + typed("beta") + std::vector<int>{K_ESC} + typed("!"),
       "!alpha\nBeta gamma\nbeta\ndelta", ""},
  };
  for (const auto& c : cases) {
    FileEdit e = edit_file(text, true, c.keys);
    EXPECT_EQ(e.text, c.want) << c.what;
  }
  // The note stays until the next key: checked before one comes.
  for (const auto& c : cases) {
    if (!*c.note) continue;
    std::vector<int> keys(c.keys.begin(), c.keys.end() - 1);
    test::Harness h;
    for (int k : keys) h.key(k);
    h.then([&] { EXPECT_NE(h.row(1).find(c.note), std::string::npos) << h.row(1); });
    h.key(K_ESC);
    MemoText t = MemoText::parse(std::string(text));
    t.utf8 = true;
    MemoOptions options;
    options.status_row = 1;
    h.run([&] { MEMOEDIT(t, 2, 0, 20, 79, true, nullptr, 0, 4, options); });
  }
  // A UTF-8 text is searched for what was typed, any character.
  FileEdit utf = edit_file(
      "x\n\u0141\u00f3d\u017a", true,
      std::vector<int>{K_F7} + utf8_keys("\u00f3d\u017a") + std::vector<int>{K_ENTER} + typed("!"));
  EXPECT_EQ(utf.text, "x\n\u0141!\u00f3d\u017a");
}

TEST(MemoEdit, MemoLineAndCount) {
  const std::string text = "one two three four\r\n\r\nfive\r\n";
  EXPECT_EQ(MLCOUNT(text, 9), 5);  // "one two ", "three ", "four", "", "five"
  EXPECT_EQ(MEMOLINE(text, 9, 1), "one two  ");
  EXPECT_EQ(MEMOLINE(text, 9, 3), "four     ");
  EXPECT_EQ(MEMOLINE(text, 9, 4), "         ");
  EXPECT_EQ(MEMOLINE(text, 9, 6), "         ");
  EXPECT_EQ(MLCOUNT("", 10), 0);
  EXPECT_EQ(MLCOUNT("no end", 10), 1);
  EXPECT_EQ(MLCOUNT(std::string(25, 'x'), 10), 3);  // a word wider than the line is cut
  EXPECT_EQ(MEMOLINE("a\tb", 10, 1, 4), "a   b     ");
}

// The help window: rows 7-20, 72 columns, DUMMY as the hook.
TEST(MemoEdit, ViewerWithTheHelpHook) {
  test::Harness h;
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  G.TOTAL_LINE = 40 - 13;
  G.SCR_BAR = SCROLLBARN(6, 76, 21, 0, 1);
  SCROLLBARD(G.SCR_BAR);
  int idle_calls = 0;
  auto hook = [&](int mode, int line, int col) {
    if (mode == ME_IDLE) ++idle_calls;
    return DUMMY(mode, line, col);
  };
  h.then([&] {
    // The thirteen Enter keys moved the hidden cursor to the last row.
    EXPECT_EQ(h.term().cursor().row, 20);
    EXPECT_EQ(h.at(7, 4, 6), "line 1");
    EXPECT_EQ(idle_calls, 1);
    EXPECT_EQ(h.ch(6 + 14 * 14 / 27, 76), 0xDB);
  });
  h.key(K_DOWN).then([&] { EXPECT_EQ(h.at(7, 4, 6), "line 2"); });
  h.key(K_PGDN).then([&] { EXPECT_EQ(h.at(7, 4, 7), "line 16"); });
  h.key('x').key(K_CTRL_Y).key(K_ESC);
  std::string out;
  h.run([&] { out = MEMOEDIT(text, 7, 4, 20, 75, false, hook, 72, 4); });
  EXPECT_EQ(out, text);
  EXPECT_EQ(LASTKEY(), K_ESC);
}

TEST(MemoEdit, UserRoutineSeesOtherKeysAndAnswers) {
  test::Harness h;
  std::vector<int> modes;
  auto hook = [&](int mode, int, int) -> int {
    if (mode == ME_IDLE) return ME_DEFAULT;
    modes.push_back(mode);
    if (LASTKEY() == K_F5) return K_CTRL_W;  // act as Ctrl-W
    if (LASTKEY() == K_CTRL_Y) return ME_IGNORE;
    return ME_DEFAULT;
  };
  h.keys({K_CTRL_Y, 'a', K_F5});
  std::string out;
  h.run([&] { out = MEMOEDIT("one\ntwo", 0, 0, 10, 40, true, hook); });
  EXPECT_EQ(out, "ane\ntwo");
  EXPECT_EQ(modes, (std::vector<int>{ME_INIT, ME_UNKEY, ME_UNKEYX}));
}

}  // namespace
}  // namespace bx
