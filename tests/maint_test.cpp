// Menu maintenance and the entry editor: the maintenance box, adding,
// editing and deleting categories and programs, passwords and paths.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dialogs.h"
#include "maint/maint.h"
#include "native/mouse.h"
#include "runtime/color.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "tests/key_lists.h"
#include "tests/maint_fixture.h"

namespace bx {
namespace {

using test::typed;
using test::operator+;

class Maint : public test::MenuTableTest {
 protected:
  void SetUp() override {
    MenuTableTest::SetUp();
    shown(MAIN_MENU, 4);
  }
  void send(const std::vector<int>& keys) {
    for (int k : keys) h.key(k);
  }
  // Checks the text at a place when the program next waits.
  void expect_at(int row, int col, const std::string& text) {
    h.then([this, row, col, text] {
      EXPECT_EQ(h.at(row, col, static_cast<int>(text.size())), text) << row << "," << col;
    });
  }
  void expect_help(int context) {
    h.then([context] { EXPECT_EQ(G.H, context); });
  }
};

TEST_F(Maint, BoxesForCategoriesProgramsAndTheEmptyCategory) {
  struct Case {
    const char* row;
    bool same_menu;
    std::vector<std::string> lines;
    int help;
  } cases[] = {
      {"DOS Functions",
       true,
       {"Category Maintenance", " ", "[A]dd new Category", "[D]elete Category", "[E]dit Category",
        "[S]ystem Config", "ESCAPE to Cancel"},
       903},
      {"CHKDSK",
       true,
       {"Program Maintenance ", " ", "[A]dd new Program", "[D]elete Program", "[E]dit Program",
        "[S]ystem Config", "ESCAPE to Cancel"},
       904},
      {"Tutorial", false, {"Program Maintenance ", " ", "[A]dd new Program"}, 904},
  };
  const uint8_t box = color_pair_attr("W+/BG");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    std::string before = h.text();
    h.then([&] {
      for (size_t i = 0; i < c.lines.size(); ++i)
        EXPECT_EQ(h.at(9 + static_cast<int>(i), 30, static_cast<int>(c.lines[i].size())),
                  c.lines[i]);
      EXPECT_EQ(G.H, c.help);
      // The box covers rows 6 to 19, columns 26 to 53, with its shadow.
      EXPECT_EQ(h.attr(6, 26), box);
      EXPECT_EQ(h.attr(19, 53), box);
      EXPECT_NE(h.attr(5, 26), box);
      EXPECT_NE(h.attr(6, 25), box);
      EXPECT_EQ(h.attr(20, 55), 8);
      EXPECT_EQ(h.attr(7, 55), 8);
      EXPECT_EQ(hot_spot(11 * 80 + 30), 'A');
      EXPECT_EQ(hot_spot(15 * 80 + 49), K_ESC);
      EXPECT_EQ(hot_spot(15 * 80 + 50), 0);
    });
    h.key(K_ESC);
    h.run([&] { MAINT(static_cast<int>(recno_of(c.row)), c.same_menu); });
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(h.text(), before);
    EXPECT_EQ(G.H, 0);
    EXPECT_EQ(hot_spot(11 * 80 + 30), 0);
  }
}

TEST_F(Maint, ClicksOnTheBoxLinesAreItsKeys) {
  // A click beside the lines does nothing; one on "[E]dit Category" opens
  // the editor; Escape there leaves everything as it was.
  h.click(11, 29).click(16, 35).click(13, 49);
  expect_at(10, 15, "      Edit Category, Escape abort, F10 save");
  h.key(K_ESC);
  h.run([&] { MAINT(static_cast<int>(recno_of("Utilities"))); });
  EXPECT_TRUE(h.term().script_empty());

  G.MOUSE = false;
  h.then([] { EXPECT_EQ(hot_spot(11 * 80 + 30), 0); });
  h.key(K_ESC);
  h.run([&] { MAINT(1); });
  EXPECT_FALSE(h.term().mouse_enabled());
}

TEST_F(Maint, HelpLeavesTheBoxWaiting) {
  h.key(K_F1);
  expect_at(6, 5, " Help! ");
  expect_at(7, 4, "CATEGORY MAINTENANCE");
  expect_help(0);
  h.key(K_ESC);
  expect_at(9, 30, "Category Maintenance");
  expect_help(903);
  h.key(K_ESC);
  h.run([] { MAINT(1); });
  EXPECT_TRUE(h.term().script_empty());
  EXPECT_EQ(G.H, 0);
}

TEST_F(Maint, FullMenusRefuseAnAdd) {
  struct Case {
    const char* what;
    const char* menu;
    const char* row;
    bool same_menu;
    const char* message;  // nullptr: the editor opens
  } cases[] = {
      {"18 categories", MAIN_MENU, "Utilities", true, "All Categories are used!"},
      {"18 programs", "DOS FUNCTIONS", "DATE", true, "All Programs are used!"},
      // The main screen has moved to the category but still lists the main
      // menu's 18 entries.
      {"first program of an empty category", "TUTORIAL", "Tutorial", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    shown(c.menu, 18);
    size_t before = rows().size();
    h.key('a');
    if (c.message) {
      expect_at(12, 40 - (static_cast<int>(std::string(c.message).size()) + 1) / 2, c.message);
      expect_help(917);
      h.key(' ');
    } else {
      expect_at(10, 15, "     Add new Program, Escape abort, F10 save");
      h.key(K_ESC);
    }
    h.run([&] { MAINT(static_cast<int>(recno_of(c.row)), c.same_menu); });
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(rows().size(), before);
  }
}

TEST_F(Maint, NewCategoryThenItsFirstProgram) {
  h.key('A');
  expect_help(911);
  send(typed("Games") + std::vector<int>{K_ENTER} + typed("Games to play") +
       std::vector<int>{K_F10});
  h.run([] { MAINT(1); });
  long cat = recno_of("Games");
  ASSERT_EQ(cat, 20);
  EXPECT_EQ(rows().back().menu, "MAIN MENU");

  // Opened, the new category is empty: the main screen shows the program
  // box for the category row, with the category's filter still set.
  SET_MENU("GAMES");
  G.CMD_LINE2 = "GAMES";
  h.key('a');
  expect_at(10, 15, "     Add new Program, Escape abort, F10 save");
  expect_at(15, 15, "Path/Filename:");
  expect_help(912);
  send(typed("Chess") + std::vector<int>{K_ENTER} + typed("Play chess") +
       std::vector<int>{K_ENTER, K_ENTER, K_ESC} + typed("c:\\games\\chess.exe") +
       std::vector<int>{K_ENTER} + typed("/level 3") + std::vector<int>{K_ENTER} + typed("y") +
       std::vector<int>{K_ENTER});
  h.run([cat] { MAINT(static_cast<int>(cat), false); });
  EXPECT_TRUE(h.term().script_empty());
  EXPECT_EQ(G.H, 0);

  auto r = rows().back();
  EXPECT_EQ(r.menu, "GAMES");
  EXPECT_EQ(r.short_name, "Chess");
  EXPECT_EQ(r.exec, "c:\\games\\chess.exe");  // as typed
  EXPECT_EQ(r.cline, "/level 3");
  EXPECT_EQ(r.p, "Y");
  EXPECT_EQ(r.pass, "");

  // A second program added from the first joins it, after it.
  shown("GAMES", 1);
  send(typed("A") + typed("Go") + std::vector<int>{K_DOWN, K_DOWN, K_DOWN, K_ESC} + typed("GO") +
       std::vector<int>{K_F10});
  h.run([&] { MAINT(static_cast<int>(recno_of("Chess"))); });
  SET_MENU("GAMES");
  EXPECT_EQ(ALLTRIM(FIELDGET("SHORT")), "Chess");
  DBSKIP();
  EXPECT_EQ(ALLTRIM(FIELDGET("SHORT")), "Go");
}

TEST_F(Maint, EditingACategoryNeverOffersItsName) {
  h.key('e');
  expect_at(12, 15, "Button Name:   DOS Utilities   ");
  expect_help(915);
  // The first field is the description.
  send(typed("Shells and files") + std::vector<int>{K_F10});
  h.run([] { MAINT(1); });
  DBGOTO(1);
  EXPECT_EQ(ALLTRIM(FIELDGET("SHORT")), "DOS Utilities");
  EXPECT_EQ(ALLTRIM(FIELDGET("LONG")), "Shells and files");
  SET_MENU("DOS UTILITIES");
  EXPECT_EQ(ALLTRIM(FIELDGET("SHORT")), "File Handler");
}

TEST_F(Maint, AbandonedFormsWriteNothing) {
  struct Case {
    const char* what;
    const char* row;
    std::vector<int> keys;
  } cases[] = {
      {"escape", "Utilities", typed("A") + typed("Games") + std::vector<int>{K_ESC}},
      {"no button name", "Utilities", typed("A") + std::vector<int>{K_F10}},
      {"program without a path", "DATE", typed("a") + typed("Clock") + std::vector<int>{K_F10}},
      {"escape in an edit", "DATE", typed("e") + typed("Calendar") + std::vector<int>{K_ESC}},
  };
  std::string before = drive.read("BRAXOLIN.DEF");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    send(c.keys);
    h.run([&] { MAINT(static_cast<int>(recno_of(c.row))); });
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(drive.read("BRAXOLIN.DEF"), before);
  }
}

TEST_F(Maint, ProgramPathsAreKeptAsTyped) {
  // A folder with a blank (the batch file quotes it) and a Linux path.
  for (const std::string path : {"C:\\MY APPS\\ED.EXE", "/usr/bin/less"}) {
    send(typed("a") + typed("Editor") + std::vector<int>{K_ENTER, K_ENTER, K_ENTER, K_ESC} +
         typed(path) + std::vector<int>{K_ENTER, K_F10});
    h.run([&] { MAINT(static_cast<int>(recno_of("DATE"))); });
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(rows().back().exec, path);
  }
}

TEST_F(Maint, PasswordsAreMaskedKeptOrRemoved) {
  long rec = recno_of("DATE");
  DBGOTO(rec);
  const std::string stored = CODE("SECRET");
  FIELDPUT("PASS", stored);
  struct Case {
    const char* what;
    std::vector<int> keys;  // typed into the password field
    const char* typed;      // the password afterwards; nullptr: unchanged
  } cases[] = {
      {"left alone", {}, nullptr},
      {"cursor keys and a deleted character", {K_RIGHT, K_DEL}, nullptr},
      {"blanked", {K_CTRL_Y}, ""},
      {"typed anew, letters only", typed("new 1pw"), "NEWPW"},
      {"typed after Right", std::vector<int>{K_RIGHT} + typed("cd"), "CD"},
      {"typed after Home", std::vector<int>{K_HOME} + typed("cd"), "CD"},
      {"typed after End", std::vector<int>{K_END} + typed("cd"), "CD"},
      {"typed after Right, Left and Del", std::vector<int>{K_RIGHT, K_LEFT, K_DEL} + typed("xy"),
       "XY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DBGOTO(rec);
    FIELDPUT("PASS", stored);
    send(typed("e") + std::vector<int>{K_DOWN, K_DOWN});
    expect_at(14, 30, "********");
    send(c.keys);
    h.then([this] {
      std::string shown = h.at(14, 30, 8);
      EXPECT_EQ(shown.find_first_not_of("* "), std::string::npos) << shown;
    });
    send({K_F10});
    h.run([rec] { MAINT(static_cast<int>(rec)); });
    EXPECT_TRUE(h.term().script_empty());
    DBGOTO(rec);
    std::string now = ALLTRIM(FIELDGET("PASS"));
    if (!c.typed) {
      EXPECT_EQ(now, stored);
    } else {
      EXPECT_TRUE(PASS_OK(c.typed, now));
    }
  }
}

TEST_F(Maint, DeletingAskedOnceForAProgramTwiceForACategory) {
  struct Case {
    const char* row;
    std::vector<int> answers;
    size_t deleted;
  } cases[] = {
      {"CHKDSK", {'n'}, 0},
      {"CHKDSK", {'y'}, 1},
      {"DOS Functions", {'Y', 'x'}, 0},
      {"DOS Functions", {'y', 'Y'}, 9},  // the category and its 8 programs left
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    bool category = std::string(c.row) == "DOS Functions";
    size_t before = rows().size();
    h.key('D');
    std::string q = "Are you sure you wish to delete " + std::string(c.row) + "?";
    expect_at(12, 40 - (static_cast<int>(q.size()) + 1) / 2, q);
    expect_help(913);
    h.key(c.answers[0]);
    if (category && c.answers.size() > 1) {
      expect_at(12, 10, "This will delete all Programs resident within this category!");
      expect_help(914);
      h.key(c.answers[1]);
    }
    h.run([&] { MAINT(static_cast<int>(recno_of(c.row))); });
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(rows().size(), before - c.deleted);
    if (category && c.deleted > 0) {
      for (const auto& r : rows()) EXPECT_NE(r.menu, "DOS FUNCTIONS");
    }
  }
}

TEST_F(Maint, EmptyCategoryBoxDeletesTheCategory) {
  // "[D]elete Program" in an empty category acts on the category row.
  DBAPPEND();
  FIELDPUT("MENU", "MAIN MENU");
  FIELDPUT("SHORT", "Games");
  send({'d', 'y', 'y'});
  h.run([] { MAINT(20, false); });
  EXPECT_EQ(rows().size(), 19u);
  EXPECT_EQ(recno_of("Games"), 0);
}

TEST_F(Maint, CategoryNamedMainMenuTakesNoOtherCategoryWithIt) {
  // Its key is the main menu's own: the categories are not its programs.
  DBAPPEND();
  FIELDPUT("MENU", "MAIN MENU");
  FIELDPUT("SHORT", " main menu");
  send({'d', 'y', 'y'});
  h.run([] { MAINT(20); });
  EXPECT_EQ(rows().size(), 19u);
  EXPECT_EQ(recno_of("Utilities"), 14);
}

}  // namespace
}  // namespace bx
