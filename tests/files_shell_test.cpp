#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "files/shell.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/strings.h"
#include "tests/dos_fixture.h"
#include "tests/files_test_util.h"
#include "tests/full_disk.h"
#include "tests/pty.h"

namespace bx {
namespace {

class FileHandler : public ::testing::Test, public test::FilesFixture {
 public:
  FileHandler() { G.CHOICE = 3; }
  test::Harness::Outcome run() {
    return h.run([] { SHELL(); });
  }
  // A check at the next wait that a text stands on a screen row.
  void expect_on_row(int row, const std::string& text, int help = -1) {
    h.then([=, this] {
      EXPECT_NE(h.row(row).find(text), std::string::npos) << h.row(row);
      if (help >= 0) {
        EXPECT_EQ(G.H, help) << text;
      }
    });
  }
};

// Browser lines on a fresh drive: A:, B:, C:, then the folders and files.
constexpr int kFirstEntryLine = 4;

// What BX_RUN.BAT holds after the command of Run File and DOS Command: the
// output stays until a key is pressed, and the browser opens again where
// it was.
std::string kept_output(const std::string& browse) {
  return "@ECHO.\r\n@ECHO Press any key to return to Braxolin\r\n@PAUSE > NUL\r\n"
         "SET BRAXOLIN_BROWSE=" +
         browse + "\r\nC:\r\nMENU INTERNAL^02 3\r\n";
}

TEST_F(FileHandler, EscInTheBrowserEndsAtOnce) {
  h.key(K_ESC);
  EXPECT_EQ(run().how, test::Harness::End::kReturned);
}

TEST(FileHandlerRun, RunFileOnlyOnPrograms) {
  const std::string menu_bat =
      "ECHO OFF\r\nC:\r\nCD \\\r\nBRAXOLIN //E0 //BC START %1 %2\r\nBX_RUN\r\n";
  struct Case {
    const char* pick;  // keys typed in the browser to reach the file
    const char* message;
    std::string bx_run;
  } cases[] = {
      {"R", "Not an executable program!", ""},
      {"G", "", "C:\r\nCD \\\r\nCALL GAME.EXE\r\n" + kept_output("C:\\GAME.EXE")},
      {"T\rb", "", "C:\r\nCD \\TOOLS\r\nCALL build\r\n" + kept_output("C:\\TOOLS\\build")},
      {"T\rr", "Not an executable program!", ""},
  };
  for (const Case& c : cases) {
    test::FilesFixture f;
    G.CHOICE = 3;
    f.drive.write("README.TXT", "text");
    f.drive.write("GAME.EXE", "");
    f.executable("TOOLS/build", "true");
    f.drive.write("TOOLS/readme", "");
    f.h.type(c.pick).key(K_ENTER);  // the file, then "Run File"
    f.h.key(K_ENTER);
    std::string shown;
    int help = 0;
    if (*c.message) {
      f.h.then([&] {
        shown = f.h.row(12);
        help = G.H;
      });
      f.h.key(' ');
    }
    auto out = f.h.run([] { SHELL(); });
    if (*c.message) {
      EXPECT_NE(shown.find(c.message), std::string::npos) << c.pick << ": " << shown;
      EXPECT_EQ(help, 103) << c.pick;
      EXPECT_FALSE(f.drive.exists("BX_RUN.BAT"));
    } else {
      EXPECT_EQ(out.how, test::Harness::End::kExit) << c.pick;
      EXPECT_EQ(f.drive.read("BX_RUN.BAT"), c.bx_run);
      EXPECT_EQ(f.drive.read("MENU.BAT"), menu_bat);
    }
  }
}

TEST_F(FileHandler, CommandsThatNeedAFileSayNoFileSelected) {
  G.DCLICK = "N";  // a hot letter chooses at once
  h.key(K_TAB);    // leaves the browser without a file
  expect_on_row(12, "No file selected");
  for (char hot : {'R', 'E', 'V', 'C', 'M', 'P'}) {
    h.key(hot);
    expect_on_row(12, hot == 'R' ? "No program selected!" : "No file selected!", 102);
    h.keys({' ', K_TAB});
  }
  h.key(K_ESC);
  EXPECT_EQ(run().how, test::Harness::End::kReturned);
}

TEST_F(FileHandler, DosCommandBeforeAnyFileRunsInTheRoot) {
  h.keys({K_TAB, 'D', K_ENTER});
  expect_on_row(12, "Enter DOS command line:", 104);
  h.type("dir /w").key(K_ENTER);
  EXPECT_EQ(run().how, test::Harness::End::kExit);
  EXPECT_EQ(drive.read("BX_RUN.BAT"), "C:\r\nCD \\\r\nCALL dir /w\r\n" + kept_output("C:\\"));
}

TEST_F(FileHandler, DosCommandRunsInTheFolderOfTheLastFile) {
  drive.write("My Docs/a.txt", "");
  h.keys({'M', K_ENTER, K_DOWN, K_DOWN, K_ENTER});  // into "My Docs", then a.txt
  h.keys({'D', K_ENTER});
  h.type("type a.txt").key(K_ENTER);
  EXPECT_EQ(run().how, test::Harness::End::kExit);
  EXPECT_EQ(drive.read("BX_RUN.BAT"), "C:\r\nCD \"\\My Docs\"\r\nCALL type a.txt\r\n" +
                                          kept_output("\"C:\\My Docs\\a.txt\""));
}

TEST(FileHandlerErase, AltEGoesToEraseFileWhichAsksFirst) {
  struct Case {
    const char* dclick;
    std::string name;
    std::initializer_list<int> keys;  // after Alt-E on the file
    bool erased;
    const char* question;  // its second line, which stays inside the box
  } cases[] = {
      {"N", "OLD.TXT", {'y'}, true, "file OLD.TXT? Y/N"},
      {"Y", "OLD.TXT", {K_ENTER, 'Y'}, true, "file OLD.TXT? Y/N"},
      {"N", "OLD.TXT", {'n'}, false, "file OLD.TXT? Y/N"},
      {"N", "a_rather_long_report_name.txt", {'y'}, true, "file a_rather_long_report~? Y/N"},
  };
  for (const Case& c : cases) {
    test::FilesFixture f;
    G.DCLICK = c.dclick;
    f.drive.write(c.name, "");
    f.h.key(K_ALT_E);
    for (int k : c.keys) {
      if (k == 'y' || k == 'Y' || k == 'n')
        f.h.then([&] {
          EXPECT_EQ(f.h.at(12, 24, 31), "Are you sure you wish to delete");
          // The box spans columns 20 to 59; its text starts at column 24.
          std::string line = PADR(c.question, 36);
          EXPECT_EQ(f.h.at(13, 24, 36), line);
          EXPECT_EQ(G.H, 105);
        });
      f.h.key(k);
    }
    f.h.key(K_ESC);
    f.h.run([] { SHELL(); });
    EXPECT_EQ(f.drive.exists(c.name), !c.erased) << c.dclick << " " << c.name;
  }
}

// A new file is a Linux text file: LF line ends and a final one, in the
// folder the browser shows; Esc never throws work away without asking.
TEST_F(FileHandler, BuiltInEditorCreatesAFileAndAsksBeforeEscDiscards) {
  drive.write("KEEP.TXT", "old text");
  drive.write("Scripts/x", "");
  // In Scripts, no file picked: the editor asks for a name; F10 saves.
  h.keys({'S', K_ENTER, K_TAB, 'F', K_ENTER});
  expect_on_row(12, "Enter file name to edit/create:", 107);
  h.type("hi.sh").key(K_ENTER);
  h.then([&] {
    EXPECT_EQ(G.H, 108);
    // The status line: the file, where the cursor is, insert mode.
    EXPECT_NE(h.row(3).find("C:\\Scripts\\hi.sh"), std::string::npos) << h.row(3);
    EXPECT_NE(h.row(3).find("Line 1/1  Col 1  Ins"), std::string::npos) << h.row(3);
  });
  h.type("#!/bin/sh").key(K_ENTER).type("echo hi").then([&] {
    EXPECT_NE(h.row(3).find("Modified  Line 2/2  Col 8  Ins"), std::string::npos) << h.row(3);
  });
  h.key(K_F10);
  // KEEP.TXT in the editor: Esc with changes asks; Esc there goes on
  // editing, N leaves the file as it was.
  h.keys({'.', '.', K_ENTER, 'K', K_ENTER, 'F', K_ENTER});
  h.type("more ").key(K_ESC);
  expect_on_row(12, "Save changes? (Y/N/Esc)", 108);
  h.key(K_ESC).type("and ").key(K_ESC);
  expect_on_row(12, "Save changes? (Y/N/Esc)", 108);
  h.key('n');
  h.then([&] { EXPECT_EQ(G.H, 101); });  // back in the browser at once
  // Y saves; a text without changes leaves without a question.
  h.keys({K_ENTER, 'F', K_ENTER}).type("new ").keys({K_ESC, 'y'});
  h.keys({K_ENTER, 'F', K_ENTER, K_ESC});
  h.then([&] { EXPECT_EQ(G.H, 101); });
  h.key(K_ESC);
  run();
  EXPECT_EQ(drive.read("Scripts/hi.sh"), "#!/bin/sh\necho hi\n");
  EXPECT_FALSE(drive.exists("hi.sh"));
  EXPECT_EQ(drive.read("KEEP.TXT"), "new old text");
}

TEST_F(FileHandler, EditorKeepsUtf8AndLineEndsAndNewNamesAsTyped) {
  // "Grüße € 中": ü and ß show as CP437 characters, € and 中 as "?".
  drive.write("gruss.txt",
              "Gr\xc3\xbc\xc3\x9f"
              "e \xe2\x82\xac \xe4\xb8\xad\n");
  drive.write("dos.txt", "one\r\ntwo");
  h.keys({K_TAB, 'F', K_ENTER});
  h.type("gruss.txt").key(K_ENTER);
  h.then([&] {
    EXPECT_EQ(h.at(4, 0, 9),
              "Gr\xc3\xbc\xc3\x9f"
              "e ? ?");
  });
  h.type("\x84").key(K_F10);  // ä before the G
  // A DOS file keeps CR LF and no final line end.
  h.keys({K_TAB, 'F', K_ENTER});
  h.type("dos.txt").keys({K_ENTER, K_CTRL_END, K_ENTER}).type("three").key(K_F10);
  // A new file named with an umlaut: UTF-8 name and text, in the case typed.
  h.keys({K_TAB, 'F', K_ENTER});
  h.type("Gr\x81n.txt").key(K_ENTER);
  h.type("\xe1").key(K_F10);
  h.key(K_ESC);
  run();
  EXPECT_EQ(drive.read("gruss.txt"),
            "\xc3\xa4Gr\xc3\xbc\xc3\x9f"
            "e \xe2\x82\xac \xe4\xb8\xad\n");
  EXPECT_EQ(drive.read("dos.txt"), "one\r\ntwo\r\nthree");
  EXPECT_EQ(drive.read("Gr\xc3\xbcn.txt"), "\xc3\x9f\n");
}

TEST_F(FileHandler, EditorNamesThatOpenNothing) {
  drive.write("SUB/x", "kept");
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"", ""}, {"sub", "Unable to open file!"},  // a folder
  };
  for (const Case& c : cases) {
    h.keys({K_TAB, 'F', K_ENTER});
    h.type(c.name).key(K_ENTER);
    if (*c.message) {
      expect_on_row(12, c.message);
      h.key(' ');
    }
    h.then([&] { EXPECT_EQ(G.H, 101) << c.name; });  // back in the browser
    h.key(K_ESC);
    run();
  }
  EXPECT_EQ(drive.read("SUB/x"), "kept");
}

// The editor holds a file whole in memory: above its limit (64 MB, or
// BRAXOLIN_EDIT_MAX) a file is refused before it is read.
TEST_F(FileHandler, EditorRefusesAFileAboveItsLimit) {
  drive.write("BIG.TXT", std::string(2048, 'x'));
  struct Case {
    const char* limit;    // BRAXOLIN_EDIT_MAX, nullptr unset
    const char* refusal;  // "" when the file opens
  } cases[] = {
      {"2047", "The limit is 2047 bytes."},
      {"1k", "The limit is 1 KB."},
      {"2K", ""},
      {"2048", ""},
      {"lots", ""},  // not a number: the default
      {nullptr, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv limit("BRAXOLIN_EDIT_MAX", c.limit);
    h.keys({K_TAB, 'F', K_ENTER});
    h.type("big.txt").key(K_ENTER);
    if (*c.refusal) {
      expect_on_row(12, "File is too large to edit!");
      expect_on_row(13, c.refusal);
      h.key(' ');
    } else {
      h.then([&] { EXPECT_EQ(G.H, 108) << c.limit; });  // in the editor
      h.key(K_ESC);
    }
    h.key(K_ESC);
    run();
  }
  EXPECT_EQ(drive.read("BIG.TXT"), std::string(2048, 'x'));
}

TEST(FileHandlerCopy, CopyAndMove) {
  struct Case {
    const char* what;
    const char* button;
    const char* path;                   // typed behind the proposed "C:\"
    std::initializer_list<int> answer;  // to the overwrite question
    const char* message;
    const char* in_bak;  // README.TXT in BAK afterwards ("" none)
    bool source_kept;
  } cases[] = {
      {"to itself", "C", "", {}, "You cannot copy or move a file to itself!", "older", true},
      {"to itself, other spelling", "M", "\b\b\bc:\\.\\", {}, "You cannot copy", "older", true},
      {"over a file, no", "C", "BAK", {'n'}, "already exists!", "older", true},
      {"over a file, yes", "C", "BAK", {'Y'}, "Do you wish to overwrite? Y/N", "new", true},
      {"move over a file", "M", "BAK\\", {'y'}, "already exists!", "new", false},
  };
  for (const Case& c : cases) {
    test::FilesFixture f;
    f.drive.write("README.TXT", "new");
    f.drive.write("BAK/README.TXT", "older");
    f.h.keys({K_DOWN, K_ENTER});  // README.TXT below the BAK folder
    f.h.type(c.button).key(K_ENTER);
    f.h.then([&] { EXPECT_EQ(G.H, 109) << c.what; });
    f.h.type(c.path).keys({K_ENTER, K_ENTER});
    std::string shown;
    f.h.then([&] { shown = f.h.row(11) + f.h.row(12) + f.h.row(13); });
    for (int k : c.answer) f.h.key(k);
    if (c.answer.size() == 0) f.h.key(' ');
    f.h.key(K_ESC);
    f.h.run([] { SHELL(); });
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.what << ": " << shown;
    EXPECT_EQ(f.drive.read("BAK/README.TXT"), c.in_bak) << c.what;
    EXPECT_EQ(f.drive.exists("README.TXT"), c.source_kept) << c.what;
  }
}

TEST_F(FileHandler, CopyPathWithAFileNameIsRefusedUntilCorrected) {
  drive.write("A.TXT", "a");
  drive.write("MY.DIR/x", "");
  h.keys({K_DOWN, K_ENTER, 'C', K_ENTER});
  // Refused, the path stays in its field to be corrected.
  h.type("A.TXT").key(K_ENTER);
  h.type("\b\b\b\b\bMY.DIR").keys({K_ENTER, K_ENTER, K_ESC});
  run();
  EXPECT_EQ(drive.read("MY.DIR/A.TXT"), "a");
}

TEST(FileHandlerCopy, CopyOrMoveThatFailsSaysSoAndTheRunGoesOn) {
  struct Case {
    const char* what;
    const char* button;
    const char* path;  // typed behind the proposed "C:\"
    const char* name;  // typed over the proposed name ("" keeps it)
    bool full_disk;
    const char* message;
    const char* code;  // the host's words, then the DOS code
  } cases[] = {
      {"move into a missing folder", "M", "NOWHERE", "", false, "Unable to move file!",
       "No such file or directory (DOS Error 3)"},
      // The test's full disk is a limit on the size of a file.
      {"copy on a full disk", "C", "", "B.TXT", true, "Unable to copy file!",
       "The disk is full (DOS Error 39)"},
  };
  for (const Case& c : cases) {
    test::FilesFixture f;
    f.drive.write("A.TXT", "a");
    std::vector<ErrorRecord> errors;
    ErrorHandler old = ERRORBLOCK([&](const ErrorRecord& r) {
      errors.push_back(r);
      return ErrorAnswer{0};
    });
    f.h.keys({K_ENTER}).type(c.button).key(K_ENTER);
    f.h.type(c.path).key(K_ENTER).type(c.name).key(K_ENTER);
    std::string shown;
    f.h.then([&] { shown = f.h.row(11) + f.h.row(12) + f.h.row(13); });
    f.h.keys({' ', K_ESC});
    test::Harness::Outcome out;
    {
      std::optional<test::FullDisk> full;
      if (c.full_disk) full.emplace(0);
      out = f.h.run([] { SHELL(); });
    }
    ERRORBLOCK(old);
    EXPECT_EQ(out.how, test::Harness::End::kReturned) << c.what;
    EXPECT_TRUE(errors.empty()) << c.what;
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.what << ": " << shown;
    EXPECT_NE(shown.find(c.code), std::string::npos) << c.what << ": " << shown;
    EXPECT_EQ(f.drive.read("A.TXT"), "a") << c.what;
    EXPECT_FALSE(f.drive.exists("B.TXT")) << c.what;
  }
}

TEST(FileHandlerCopy, NamesOfTheLongestLengthCopyMoveAndSave) {
  const std::string name = std::string(251, 'L') + ".TXT";  // 255 bytes, the host's longest
  struct Case {
    const char* what;
    std::vector<int> keys;  // after picking the file
    bool source_kept;
    const char* in_bak;  // the file in BAK afterwards ("" none)
    const char* starts;  // how the source begins afterwards
  } cases[] = {
      {"copy", {'C', K_ENTER, 'B', 'A', 'K', K_ENTER, K_ENTER}, true, "long", "long"},
      {"move", {'M', K_ENTER, 'B', 'A', 'K', K_ENTER, K_ENTER}, false, "long", ""},
      {"save", {'F', K_ENTER, 'n', 'e', 'w', K_F10}, true, "", "new"},
  };
  for (const Case& c : cases) {
    test::FilesFixture f;
    f.drive.write(name, "long");
    f.drive.write("BAK/x", "");
    f.h.keys({K_DOWN, K_ENTER});  // the file below the BAK folder
    for (int k : c.keys) f.h.key(k);
    f.h.key(K_ESC);
    EXPECT_EQ(f.h.run([] { SHELL(); }).how, test::Harness::End::kReturned) << c.what;
    EXPECT_TRUE(f.h.term().script_empty()) << c.what;
    EXPECT_EQ(f.drive.exists(name), c.source_kept) << c.what;
    if (c.source_kept) {
      EXPECT_EQ(f.drive.read(name).rfind(c.starts, 0), 0u) << c.what << ": " << f.drive.read(name);
    }
    EXPECT_EQ(f.drive.exists("BAK/" + name) ? f.drive.read("BAK/" + name) : "", c.in_bak) << c.what;
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(f.drive.path()))
      ++entries;
    EXPECT_EQ(entries, c.source_kept ? 2u : 1u) << c.what << ": nothing else beside them";
  }
}

TEST_F(FileHandler, PrintFile) {
  drive.write("A.TXT", "to paper");
  {
    ScopedEnv prn("BRAXOLIN_PRN", drive.host("no/such/folder/prn").string());
    h.keys({K_ENTER, 'P', K_ENTER});
    expect_on_row(12, "Printer is not responding!", 110);
    h.keys({' ', K_ESC});
    run();
    EXPECT_FALSE(drive.exists("no"));
  }
  ScopedEnv prn("BRAXOLIN_PRN", drive.host("printer.out").string());
  h.keys({K_ENTER, 'P', K_ENTER, K_ESC});
  run();
  EXPECT_EQ(drive.read("printer.out"), "to paper");
}

TEST_F(FileHandler, NewDirectoryOpensTheBrowsersEntry) {
  h.keys({K_TAB, 'N', K_ENTER});
  expect_on_row(12, "Enter new directory name:", 111);
  h.type("work").keys({K_ENTER});
  h.then([&] {
    std::vector<std::string> rows = browser_rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3], "work         < DIRECTORY >");  // as typed
  });
  h.key(K_ESC);
  run();
  EXPECT_TRUE(drive.exists("work"));  // as typed
  h.keys({K_TAB, 'N', K_ENTER});
  h.type(
       "My \x81"
       "ber")
      .keys({K_ENTER, K_ESC});
  run();
  EXPECT_TRUE(
      drive.exists("My \xc3\xbc"
                   "ber"));
}

// The browser comes back on the file a command worked on, or on the one
// that took its place; on a folder made; and, after Run File and DOS
// Command have ended the run, in the folder and on the entry it showed.
TEST_F(FileHandler, BrowserKeepsItsHighlightAfterEveryCommand) {
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) drive.write(name, name);
  auto highlighted = [this] {
    for (int r = 7; r <= 18; ++r)
      if (h.attr(r, 5) == color_pair_attr("GR+/GR")) return TRIM(h.at(r, 5, 12));
    return std::string("(none)");
  };
  auto on = [&](const std::string& name) { h.then([=, this] { EXPECT_EQ(highlighted(), name); }); };
  h.keys({'c', K_ENTER, 'V', K_ENTER, 'q'});  // View
  on("c.txt");
  h.keys({K_ENTER, 'C', K_ENTER, K_ENTER}).type("c2.txt").key(K_ENTER);  // Copy
  on("c.txt");
  h.keys({K_DOWN, K_ENTER, 'M', K_ENTER, K_ENTER}).type("e.txt").key(K_ENTER);  // Move c2.txt
  on("d.txt");
  h.keys({K_UP, K_ALT_E, K_ENTER, 'y'});  // Erase c.txt
  on("d.txt");
  h.keys({K_UP, K_TAB, 'N', K_ENTER}).type("new").key(K_ENTER);  // New Directory
  on("new");
  h.key(K_ESC);
  run();
  EXPECT_FALSE(drive.exists("c.txt"));
  EXPECT_EQ(drive.read("e.txt"), "c.txt");
  // Back from a run through the batch file: the folder and entry it names.
  drive.write("My Docs/x.txt", "");
  drive.write("My Docs/y.txt", "");
  forget_browser();
  resume_browser("\"C:\\My Docs\\y.txt\"");
  h.then([&] {
    EXPECT_EQ(TRIM(h.at(5, 5, 40)), "C:\\My Docs\\");
    EXPECT_EQ(highlighted(), "y.txt");
  });
  h.key(K_ESC);
  run();
  EXPECT_EQ(browser_place(), "C:\\My Docs\\y.txt");
}

TEST_F(FileHandler, ViewersByEnding) {
  executable("show", "printf '%s|' \"$@\" >> shown.txt");
  drive.write("my pic.gif", "GIF89a");
  drive.write("notes.txt", "line one\nline two\n");
  // The built-in viewer shows any file as text; "q" ends it.
  h.keys({K_DOWN, K_ENTER, 'V', K_ENTER});
  h.then([&] {
    EXPECT_EQ(h.at(4, 0, 8), "line one");
    EXPECT_EQ(h.attr(4, 0), 14);  // the current line in the bar colour
    EXPECT_EQ(h.attr(5, 0), 15);
  });
  h.keys({'q', K_ESC});
  run();
  // With TXTVIEW set and no GIFVIEW, a picture goes to the text viewer.
  // (The browser opens on notes.txt, viewed last; the picture is above.)
  G.TXTVIEW = "show";
  h.keys({K_UP, K_ENTER, 'V', K_ENTER, K_ESC});
  run();
  EXPECT_EQ(drive.read("shown.txt"), drive.host("my pic.gif").string() + "|");
}

}  // namespace
}  // namespace bx
