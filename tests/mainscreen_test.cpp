// The main screen: its layout, the start button, passwords, the mouse, the
// quit question and menus that are empty or too long for the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "core/dialogs.h"
#include "core/password.h"
#include "native/mouse.h"
#include "runtime/errout.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "tests/menu_fixture.h"

namespace bx {
namespace {

using End = test::Harness::End;
using MainScreen = test::MenuRun;

// Compares a screen dump with a stored one; BX_UPDATE_SNAPSHOTS=1 stores
// the dump instead (look at the new file before committing it).
void expect_snapshot(const std::string& dump, const std::string& name) {
  std::string path = std::string(BX_SOURCE_DIR) + "/tests/data/" + name;
  if (std::getenv("BX_UPDATE_SNAPSHOTS")) std::ofstream(path, std::ios::binary) << dump;
  std::ifstream in(path, std::ios::binary);
  std::stringstream stored;
  stored << in.rdbuf();
  EXPECT_EQ(dump, stored.str()) << "screen differs from " << path;
}

TEST_F(MainScreen, FirstFrameOfTheMainMenu) {
  h.then([&] { expect_snapshot(h.dump(), "mainscreen_first_frame.txt"); });
  EXPECT_EQ(start({"START"}).how, End::kScriptEnd);
}

TEST_F(MainScreen, TitlesAndKeyHelpNameTheMenu) {
  struct Case {
    std::vector<std::string> args;
    const char* border;  // row 22, columns 3 to 50
    const char* escape;  // the last key-help line
  } cases[] = {
      {{"START"}, "┌┤Category Description├────────────────────────┐", "Escape key to Quit"},
      {{"START", "DOS^FUNCTIONS", "1"},
       "┌┤Program Description├──────────┤DOS FUNCTIONS├┐",
       "Escape key Main Menu"},
      {{"START", "UTILITIES"},
       "┌┤Program Description├──────────────┤UTILITIES├┐",
       "Escape key Main Menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.border);
    h.then([&] {
      EXPECT_EQ(h.at(22, 3, 48), c.border);
      EXPECT_EQ(h.at(20, 55, 22), PADR(c.escape, 22));
      EXPECT_EQ(h.attr(22, 3), color_pair_attr("GR+/B"));
      EXPECT_EQ(h.attr(20, 55), color_pair_attr("BG/B"));
    });
    EXPECT_EQ(start(c.args).how, End::kScriptEnd);
    EXPECT_TRUE(h.term().script_empty());
  }
}

TEST_F(MainScreen, StartButtonHoldsForTheFirstMenuOnly) {
  h.then([&] {
    EXPECT_EQ(G.CMD_LINE2, "DOS UTILITIES");
    EXPECT_EQ(highlighted(), 2);
    EXPECT_EQ(h.at(23, 4, 18), "True DOS C> prompt");
  });
  h.key(K_ESC).then([&] {
    EXPECT_EQ(G.CMD_LINE2, "MAIN MENU");
    EXPECT_EQ(highlighted(), 1);
  });
  h.keys({'a'}).then([&] {
    EXPECT_EQ(G.CMD_LINE2, "DOS UTILITIES");
    EXPECT_EQ(highlighted(), 1);
    EXPECT_EQ(button(2), "C> Prompt");
  });
  EXPECT_EQ(start({"START", "DOS^UTILITIES", "2"}).how, End::kScriptEnd);
  EXPECT_TRUE(h.term().script_empty());
}

TEST_F(MainScreen, PasswordsGuardEntryAndMaintenance) {
  add_row("MAIN MENU", "Private", "", "", CODE("SECRET"));  // button E
  add_row("PRIVATE", "Diary", "DIARY.EXE");
  const char* invalid = "Invalid password entered! Press any key ...";
  struct Case {
    const char* what;
    int request;  // Enter selects, F10 asks for maintenance
    std::string typed;
    bool entered;
    bool refused;  // the "Invalid password" box
  } cases[] = {
      {"right", K_ENTER, "secret\r", true, false},
      {"wrong", K_ENTER, "SECRETS\r", false, true},
      {"empty", K_ENTER, "\r", false, true},
      {"escape", K_ENTER, "\x1b", false, false},
      {"maintenance, wrong", K_F10, "X\r", false, true},
      {"maintenance, right", K_F10, "SECRET\r", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h.keys({'E', c.request}).then([&] {
      EXPECT_EQ(h.at(12, 28, 15), "Enter password:");
      EXPECT_EQ(G.H, 908);
    });
    h.type(c.typed.substr(0, c.typed.size() - 1)).then([&] {
      // The letters typed so far show as masks only.
      EXPECT_EQ(h.at(12, 44, 8), PADR(std::string(c.typed.size() - 1, '*'), 8));
    });
    h.key(static_cast<unsigned char>(c.typed.back()));
    if (c.refused) {
      h.then([&] {
        EXPECT_EQ(h.at(12, 40 - 22, 43), invalid);
        EXPECT_EQ(G.H, 909);
      });
      h.key(' ');
    }
    if (c.request == K_F10 && !c.refused) {
      h.then([&] { EXPECT_EQ(G.H, 903); });  // the maintenance box
      h.key(K_ESC);
    }
    h.then([&] {
      EXPECT_EQ(G.CMD_LINE2, c.entered ? "PRIVATE" : "MAIN MENU");
      EXPECT_EQ(G.MAINTF, 0);
      EXPECT_EQ(G.H, 902);
    });
    start({"START"});
    EXPECT_TRUE(h.term().script_empty());
  }
}

// F10 and the developer menu on the file handler's buttons ask the main
// screen for nothing: the menu shown after the handler opens no maintenance
// and keeps every key the user types.
TEST_F(MainScreen, FileHandlerButtonsLeaveNoMaintenanceRequest) {
  struct Case {
    const char* what;
    std::initializer_list<int> on_buttons;
  } cases[] = {
      {"F10 on Quit to Menu", {K_END, K_F10}},
      {"developer menu left with Esc", {K_ALT_EQUALS, K_ESC, K_ESC}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The file handler, then Tab from its browser to its buttons.
    h.keys({K_ENTER, K_TAB}).keys(c.on_buttons).then([&] {
      EXPECT_EQ(G.CMD_LINE2, "DOS UTILITIES");
      EXPECT_EQ(G.MAINTF, 0);
      EXPECT_EQ(G.H, 902);
    });
    // One Esc leaves the category, a second one asks the quit question.
    h.key(K_ESC).then([&] {
      EXPECT_EQ(G.CMD_LINE2, "MAIN MENU");
      EXPECT_EQ(G.H, 902);
    });
    EXPECT_EQ(start({"START", "DOS^UTILITIES", "1"}).how, End::kScriptEnd);
    EXPECT_TRUE(h.term().script_empty());
  }
}

TEST_F(MainScreen, AForeignPasswordIsADamagedFieldThatMaintenanceReplaces) {
  // Written in clear text by another program: no password of this system.
  for (const char* foreign : {"SECRET", "PASSWORD", "pa ss"}) {
    SCOPED_TRACE(foreign);
    DBCLOSEALL();
    MENU_MAKE();
    add_row("MAIN MENU", "Private", "", "", foreign);  // button E
    add_row("PRIVATE", "Diary", "DIARY.EXE");
    const std::string said = "The stored password of this entry is damaged!";
    auto told_once = [this, said] {
      std::string screen = h.dump();
      size_t at = screen.find(said);
      EXPECT_NE(at, std::string::npos);
      EXPECT_EQ(screen.find(said, at + 1), std::string::npos);
      EXPECT_EQ(screen.find("Enter password:"), std::string::npos);
    };
    // Chosen, the entry neither opens nor asks for its stored text.
    h.keys({'E', K_ENTER}).then(told_once);
    h.key('n').then([] {
      EXPECT_EQ(G.CMD_LINE2, "MAIN MENU");
      EXPECT_EQ(G.MAINTF, 0);
    });
    // Confirmed with Y, maintenance edits the entry; its password field
    // starts empty and takes the new password.
    h.keys({'E', K_F10}).then(told_once);
    h.key('Y').then([] { EXPECT_EQ(G.H, 903); });
    h.keys({'e', K_DOWN}).then([this] { EXPECT_EQ(h.at(14, 30, 8), SPACE(8)); });
    h.type("NEWPW").key(K_F10);
    start({"START"});
    EXPECT_TRUE(h.term().script_empty());
    ASSERT_TRUE(DBUSEAREA(false, MENU_TABLE));
    DBGOTO(20);
    EXPECT_TRUE(PASS_OK("NEWPW", FIELDGET("PASS")));
    EXPECT_FALSE(PASS_DAMAGED(FIELDGET("PASS")));
    DBCLOSEALL();
  }
}

TEST_F(MainScreen, MouseHotSpotsOfThePanelAndTheButtons) {
  h.then([&] {
    struct Spot {
      int row, col, key;
    } spots[] = {{18, 55, 127}, {18, 76, 127}, {19, 60, 10}, {20, 76, 27}, {8, 77, 18},
                 {13, 77, 3},   {7, 76, 31},   {7, 55, 30},  {4, 4, 'A'},  {6, 49, 'D'},
                 {17, 55, 0},   {21, 55, 0},   {7, 60, 0}};
    for (const auto& s : spots) EXPECT_EQ(hot_spot(s.row * 80 + s.col), s.key) << s.row << s.col;
    EXPECT_TRUE(h.term().mouse_enabled());
  });
  // The "Escape key" line asks the quit question; a click on a button
  // highlights it, a second one selects it.
  h.click(20, 60).then(
      [&] { EXPECT_EQ(h.at(12, 22, 36), "Press Y to Quit, any key to continue"); });
  h.key('n').click(4, 40).then([&] { EXPECT_EQ(highlighted(), 2); });
  h.click(4, 40).then([&] { EXPECT_EQ(G.CMD_LINE2, "DOS FUNCTIONS"); });
  EXPECT_EQ(start({"START"}).how, End::kScriptEnd);
  EXPECT_TRUE(h.term().script_empty());
}

TEST_F(MainScreen, QuitQuestion) {
  h.key(K_ESC).then([&] { EXPECT_EQ(G.H, 910); });
  h.keys({'n', K_ESC, 'y'});
  test::Harness::Outcome out = start({"START"});
  EXPECT_EQ(out.how, End::kExit);
  EXPECT_EQ(out.exit_code, 0);
  EXPECT_TRUE(h.term().script_empty());
  EXPECT_EQ(h.row(0), std::string(80, ' '));
  EXPECT_EQ(h.attr(12, 40), color_pair_attr("W/N"));
  // The cleared screen reaches the terminal.
  for (const Cell& c : h.term().frame()) ASSERT_EQ(c, (Cell{' ', color_pair_attr("W/N")}));
  EXPECT_EQ(h.term().cursor().row + h.term().cursor().col, 0);
  EXPECT_EQ(drive.read("BX_RUN.BAT"), "CLS\r\nECHO Type MENU to activate Braxolin\r\n\r\n");
  EXPECT_FALSE(h.term().mouse_enabled());
}

TEST_F(MainScreen, CategoryWithoutProgramsLeadsBackToTheMainMenu) {
  add_row("MAIN MENU", "Empty");  // button E
  struct Case {
    std::vector<std::string> args;
    std::initializer_list<int> keys;
    bool maintenance;  // program maintenance of the category follows
  } cases[] = {
      {{"START"}, {'E', 'E'}, true},                // chosen on the main menu
      {{"START", "EMPTY", "3"}, {}, true},          // given on the command line
      {{"START", "NO^SUCH^MENU", "2"}, {}, false},  // a key no category has
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    h.keys(c.keys).then([&] {
      EXPECT_EQ(h.at(12, 26, 28), "No Programs within Category!");
      EXPECT_EQ(G.H, 906);
    });
    h.key(' ');
    if (c.maintenance) {
      h.then([&] {
        EXPECT_EQ(G.H, 904);
        EXPECT_NE(h.text().find("Program Maintenance"), std::string::npos);
      });
      h.key(K_ESC);
    }
    h.then([&] {
      EXPECT_EQ(G.CMD_LINE2, "MAIN MENU");
      EXPECT_EQ(highlighted(), 1);
    });
    EXPECT_EQ(start(c.args).how, End::kScriptEnd);
    EXPECT_TRUE(h.term().script_empty());
  }
}

TEST_F(MainScreen, EmptyMainMenuAsksForAFirstCategory) {
  std::filesystem::remove(drive.host("BRAXOLIN.DEF"));
  DBCREATE(MENU_TABLE, MENU_STRUCT());
  h.then([&] {
    EXPECT_EQ(h.at(10, 16, 34), "The Main Menu holds no Categories.");
    EXPECT_EQ(h.at(22, 4, 22), "┤Category Description├");
    EXPECT_EQ(G.H, 911);
  });
  // Esc asks the quit question; any key but Y offers the form again.
  h.key(K_ESC).then([&] { EXPECT_EQ(G.H, 910); });
  h.key('n').type("Games\rCards and dice").key(K_F10);
  h.then([&] {
    EXPECT_EQ(button(1), "Games");
    EXPECT_EQ(h.at(23, 4, 14), "Cards and dice");
  });
  h.keys({K_ESC, 'Y'});
  EXPECT_EQ(start({"START"}).how, End::kExit);
  EXPECT_TRUE(h.term().script_empty());
}

TEST_F(MainScreen, RowsBelowTheScreenGetNoButton) {
  add_row("MAIN MENU", "Many");
  for (int i = 1; i <= 25; ++i) add_row("MANY", "Program " + std::to_string(i), "P.EXE");
  h.then([&] {
    EXPECT_EQ(button(19), "Program 19");  // over the description box
    EXPECT_EQ(button(22), "Program 22");
    EXPECT_EQ(h.at(24, 29, 3), " V>");
    EXPECT_EQ(G.MENUNUM.size(), 22u);
    EXPECT_EQ(hot_spot(24 * 80 + 49), 'V');
  });
  h.key(K_END).then([&] { EXPECT_EQ(highlighted(), 22); });
  h.key('W').then([&] { EXPECT_EQ(highlighted(), 22); });  // no button W
  EXPECT_EQ(start({"START", "MANY"}).how, End::kScriptEnd);
  EXPECT_TRUE(h.term().script_empty());
}

TEST_F(MainScreen, FailureOfTheHostLibraryEndsInTheErrorHandler) {
  struct Case {
    std::function<void()> fault;
    std::string line;
  } cases[] = {
      {[] { throw std::out_of_range("index 7 beyond 4"); }, "Error HOST/1  index 7 beyond 4"},
      {[] { (void)std::optional<int>().value(); },
       "Error HOST/1  " + std::string(std::bad_optional_access().what())},
      {[] { std::function<void()>()(); },
       "Error HOST/1  " + std::string(std::bad_function_call().what())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ERRORBLOCK(nullptr);  // the system's own handler
    SETKEY(K_F2, [&c](const KeyCall&) { c.fault(); });
    h.key(K_F2).then([&] { EXPECT_NE(h.text().find(c.line), std::string::npos); });
    h.key(K_ENTER);
    test::Harness::Outcome out = start({"START"});
    EXPECT_EQ(out.how, End::kExit);
    EXPECT_EQ(out.exit_code, 1);
    EXPECT_NE(drive.read("BRAXOLIN.ERR").find(c.line + "\r\nCrashed at"), std::string::npos);
    take_held_errout();
  }
}

}  // namespace
}  // namespace bx
