// Launching a program button: the command-line and file prompts, the lines
// of BX_RUN.BAT byte for byte, MENU.BAT, the DOS prompt entry, Esc in the
// prompts and a batch file that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/batchfiles.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "tests/menu_fixture.h"

namespace bx {
namespace {

using End = test::Harness::End;
using Launch = test::MenuRun;

const std::string kStartText = "CLS\r\nECHO Type MENU to activate Braxolin\r\n\r\n";
const std::string kMenuBat =
    "ECHO OFF\r\nC:\r\nCD \\\r\nBRAXOLIN //E0 //BC START %1 %2\r\nBX_RUN\r\n";
// Without the pause flag the output stays on the screen until a key when
// the program fails, and always when it cannot be found (its message
// would be gone at once).
const std::string kKeepOnFailure =
    "@IF ERRORLEVEL 1 ECHO.\r\n@IF ERRORLEVEL 1 ECHO Press any key to return to Braxolin\r\n"
    "@IF ERRORLEVEL 1 PAUSE > NUL\r\n";
const std::string kKeep = "@ECHO.\r\n@ECHO Press any key to return to Braxolin\r\n@PAUSE > NUL\r\n";

TEST_F(Launch, ProgramsBecomeBxRunBat) {
  drive.write("UTIL/ED.EXE", "");
  add_row("DOS FUNCTIONS", "X", "C:\\X.EXE", "-v");             // button 10
  add_row("UTILITIES", "Editor", "C:\\UTIL\\ED.EXE", "$FILE");  // button 4
  add_row("MAIN MENU", "R&D|Sales");
  add_row("R&D|SALES", "Tool", "T.EXE", "$PROMPT", "", "Y");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string typed;  // after Enter on the start button
    std::string bx_run;
    bool menu_bat;
  } cases[] = {
      {"CHKDSK",
       {"START", "DOS^FUNCTIONS", "1"},
       "\r",
       "CALL CHKDSK C:\r\nPAUSE\r\nC:\r\nMENU DOS^FUNCTIONS 1\r\n",
       true},
      {"no drive or folder",
       {"START", "DOS^FUNCTIONS", "3"},
       "\r",
       "CALL DEBUG \r\nPAUSE\r\nC:\r\nMENU DOS^FUNCTIONS 3\r\n",
       true},
      {"root folder",
       {"START", "DOS^FUNCTIONS", "10"},
       "",
       "C:\r\nCD \\\r\nCALL X.EXE -v\r\n" + kKeep + "C:\r\nMENU DOS^FUNCTIONS 10\r\n",
       true},
      {"picked file",
       {"START", "UTILITIES", "4"},
       "\x1b"
       "C:\\DOC\\A.TXT\r\r",
       "C:\r\nCD \\UTIL\r\nCALL ED.EXE C:\\DOC\\A.TXT\r\n" + kKeepOnFailure +
           "C:\r\nMENU UTILITIES 4\r\n",
       true},
      {"picked file with blanks",
       {"START", "UTILITIES", "4"},
       "\x1b"
       "C:\\MY DOCS\\50% A.TXT\r\r",
       "C:\r\nCD \\UTIL\r\nCALL ED.EXE \"C:\\MY DOCS\\50%% A.TXT\"\r\n" + kKeepOnFailure +
           "C:\r\nMENU UTILITIES 4\r\n",
       true},
      {"category key with operators",
       {"START", "R&D|SALES", "1"},
       "/q\r",
       "CALL T.EXE /q\r\nPAUSE\r\nC:\r\nMENU \"R&D|SALES\" 1\r\n",
       true},
      {"C> Prompt",
       {"START", "DOS^UTILITIES", "2"},
       "",
       "C:\r\nECHO Type EXIT to return to Braxolin\r\n\r\nCOMMAND\r\nPAUSE\r\n"
       "C:\r\nMENU DOS^UTILITIES 2\r\n",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(drive.host("MENU.BAT"));
    h.key(K_ENTER).type(c.typed);
    test::Harness::Outcome out = start(c.args);
    EXPECT_EQ(out.how, End::kExit);
    EXPECT_EQ(out.exit_code, 0);
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(drive.read("BX_RUN.BAT"), c.bx_run);
    if (c.menu_bat) {
      EXPECT_EQ(drive.read("MENU.BAT"), kMenuBat);
    } else {
      EXPECT_FALSE(drive.exists("MENU.BAT"));
    }
    EXPECT_EQ(h.row(0), std::string(80, ' '));  // the run ended in order
  }
}

// Every launch makes the same MENU.BAT: one that holds its lines already
// is not written again (the same file, untouched); any other is replaced.
TEST_F(Launch, MenuBatIsRewrittenOnlyWhenItsLinesChange) {
  struct Case {
    const char* before;
    bool kept;
  } cases[] = {
      {kMenuBat.c_str(), true},
      {"ECHO OFF\r\nC:\r\nCD \\OLD\r\nBRAXOLIN //E0 //BC START %1 %2\r\nBX_RUN\r\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    drive.write("MENU.BAT", c.before);
    auto inode = [&] {
      struct stat sb {};
      stat(drive.host("MENU.BAT").c_str(), &sb);
      return sb.st_ino;
    };
    auto before = inode();
    h.key(K_ENTER);
    EXPECT_EQ(start({"START", "DOS^FUNCTIONS", "2"}).how, End::kExit);
    EXPECT_EQ(drive.read("MENU.BAT"), kMenuBat);
    EXPECT_EQ(inode() == before, c.kept);
  }
}

TEST_F(Launch, PromptBoxesAndFields) {
  // The command line of CHKDSK without its marker, ready for editing.
  h.key(K_ENTER).then([&] {
    EXPECT_EQ(h.at(12, 25, 30), PADR("CHKDSK", 30));
    EXPECT_EQ(h.at(13, 25, 19), "Enter command line:");
    EXPECT_EQ(h.at(14, 25, 30), PADR("C:", 30));
    EXPECT_EQ(G.H, 920);
  });
  h.key(K_ESC);
  EXPECT_EQ(start({"START", "DOS^FUNCTIONS", "1"}).how, End::kScriptEnd);

  add_row("UTILITIES", "Editor", "C:\\LONG\\FOLDER\\NAMES\\EDITOR.EXE", "-w $FILE");
  // The file picker opens as the cursor enters the field; Esc leaves it
  // for typing.
  h.key(K_ENTER).then([&] { EXPECT_EQ(h.at(7, 20, 3), "C:\\"); });
  h.key(K_ESC).then([&] {
    EXPECT_EQ(h.at(12, 25, 30), ":\\LONG\\FOLDER\\NAMES\\EDITOR.EXE");  // the last 30
    EXPECT_EQ(h.at(13, 25, 16), "Enter file name:");
    EXPECT_EQ(h.at(14, 25, 30), SPACE(30));
    EXPECT_EQ(h.attr(14, 25), color_pair_attr("N/G"));  // the field being edited
    EXPECT_EQ(G.H, 921);
  });
  // A "%" in the name shows once; only the batch line doubles it.
  h.type("C:\\100%.TXT\r").then([&] {
    EXPECT_EQ(h.at(13, 25, 19), "Enter command line:");
    EXPECT_EQ(h.at(14, 25, 30), PADR("-w C:\\100%.TXT", 30));
    EXPECT_EQ(G.H, 921);
  });
  h.key(K_ESC).then([] { EXPECT_EQ(G.H, 902); });  // back on the main screen
  EXPECT_EQ(start({"START", "UTILITIES", "4"}).how, End::kScriptEnd);
  EXPECT_TRUE(h.term().script_empty());
}

TEST_F(Launch, EscInAPromptLaunchesNothing) {
  add_row("UTILITIES", "Editor", "ED.EXE", "$PROMPT$FILE");  // button 4
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string typed;
  } cases[] = {
      {"command line", {"START", "DOS^FUNCTIONS", "3"}, "\x1b"},
      {"file name", {"START", "UTILITIES", "4"}, "\r\x1b\x1b"},
      {"command line after the file",
       {"START", "UTILITIES", "4"},
       "\r\x1b"
       "A.TXT\r\x1b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h.key(K_ENTER).type(c.typed).then([&] {
      EXPECT_EQ(G.CMD_LINE2, STRTRAN(c.args[1], "^", " "));
      EXPECT_EQ(highlighted(), 1);
      EXPECT_EQ(G.H, 902);
    });
    EXPECT_EQ(start(c.args).how, End::kScriptEnd);
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(drive.read("BX_RUN.BAT"), kStartText);
    EXPECT_FALSE(drive.exists("MENU.BAT"));
  }
}

TEST_F(Launch, FileChosenInThePickerArrivesInTheCommandLine) {
  std::filesystem::create_directory(drive.host("DOCS"));
  drive.write("DOCS/A.TXT", "a");
  add_row("UTILITIES", "Editor", "ZZEDIT.EXE", "$FILE");  // button 4
  // Drives A: to C: come first, then the folder DOCS; its last line is the file.
  h.key(K_ENTER).key(K_HOME).key(K_DOWN).key(K_DOWN).key(K_DOWN).key(K_ENTER);
  h.key(K_END).key(K_ENTER).then([&] {
    EXPECT_EQ(h.at(14, 25, 30), PADR("C:\\DOCS\\A.TXT", 30));
    EXPECT_EQ(h.at(13, 25, 16), "Enter file name:");
  });
  h.key(K_ENTER).then([&] { EXPECT_EQ(h.at(14, 25, 30), PADR("C:\\DOCS\\A.TXT", 30)); });
  h.key(K_ENTER);
  EXPECT_EQ(start({"START", "UTILITIES", "4"}).how, End::kExit);
  EXPECT_EQ(drive.read("BX_RUN.BAT"),
            "CALL ZZEDIT.EXE C:\\DOCS\\A.TXT\r\n" + kKeep + "C:\r\nMENU UTILITIES 4\r\n");
}

TEST_F(Launch, BxRunBatThatCannotBeWrittenKeepsTheMenu) {
  std::filesystem::create_directory(drive.host("BX_RUN.BAT"));  // a folder in its place
  h.key(K_ENTER).then([&] { EXPECT_EQ(h.at(12, 31, 18), "Unable to execute!"); });
  h.key(' ').then([&] { EXPECT_EQ(G.CMD_LINE2, "DOS FUNCTIONS"); });
  EXPECT_EQ(start({"START", "DOS^FUNCTIONS", "2"}).how, End::kScriptEnd);
  EXPECT_TRUE(h.term().script_empty());
  EXPECT_FALSE(drive.exists("MENU.BAT"));
}

TEST_F(Launch, ControlCharactersInAnEntryNeverReachTheBatchFile) {
  // Rows as another program may have written them into the table.
  add_row("UTILITIES", "Split exec", "ED.EXE\r\nDEL *.*");         // button 4
  add_row("UTILITIES", "Split line", "ED.EXE", "A.TXT\nDEL *.*");  // button 5
  add_row("UTILITIES", "End mark", "ED.EXE", "A.TXT\x1a");         // button 6
  add_row("UTILITIES", "First", "ED.EXE", "A\x01.TXT");            // button 7
  add_row("UTILITIES", "Last", "ED.EXE", "A\x1f.TXT");             // button 8
  add_row("MAIN MENU", "Tools\rX");
  add_row("TOOLS\rX", "Tool", "T.EXE");
  struct Case {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"program", {"START", "UTILITIES", "4"}},
      {"command line", {"START", "UTILITIES", "5"}},
      {"end-of-file mark", {"START", "UTILITIES", "6"}},
      {"the first control character, 0x01", {"START", "UTILITIES", "7"}},
      {"the last control character, 0x1F", {"START", "UTILITIES", "8"}},
      {"category key", {"START", "TOOLS\rX", "1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h.key(K_ENTER).then([&] {
      EXPECT_NE(h.text().find("Unable to execute!"), std::string::npos);
      EXPECT_NE(h.text().find("control character"), std::string::npos);
    });
    h.key(' ');
    EXPECT_EQ(start(c.args).how, End::kScriptEnd);  // the run goes on
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(drive.read("BX_RUN.BAT"), kStartText);
    EXPECT_FALSE(drive.exists("MENU.BAT"));
  }
}

TEST_F(Launch, InternalUtilitiesReturnToTheMenu) {
  // The screen blanker clears the screen until a key.
  h.key(K_ENTER).then([&] { EXPECT_EQ(h.row(1).find("Braxolin"), std::string::npos); });
  h.key(' ').then([&] {
    EXPECT_EQ(G.CMD_LINE2, "UTILITIES");
    EXPECT_EQ(highlighted(), 1);
    EXPECT_NE(h.row(1).find("Braxolin"), std::string::npos);
  });
  EXPECT_EQ(start({"START", "UTILITIES", "1"}).how, End::kScriptEnd);
  EXPECT_TRUE(h.term().script_empty());
  EXPECT_EQ(drive.read("BX_RUN.BAT"), kStartText);
}

}  // namespace
}  // namespace bx
