#include "command/batch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "command/batch_line.h"
#include "dos/drives.h"
#include "tests/dos_fixture.h"

namespace bx {
namespace {

using test::DosFixture;

class Batch : public DosFixture {
 public:
  dos::BatchInterpreter interpreter() {
    dos::BatchOptions o;
    o.console = con;
    o.self_exe = BX_BINARY_DIR "/bxcmd";
    return dos::BatchInterpreter(o);
  }
  // Writes T.BAT and runs it with the arguments; returns the console output.
  std::string run(const std::vector<std::string>& lines, std::vector<std::string> args = {}) {
    batch("T.BAT", lines);
    args.insert(args.begin(), "T");
    interpreter().run_batch(drive.host("T.BAT"), args);
    return output();
  }
};

TEST(BatchLines, EachKindOfLine) {
  ScopedEnv var("BX_TEST_VAR", "val");
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string out;
    std::vector<std::string> args = {};
  } cases[] = {
      {"echo on shows each line behind the prompt",
       {"ECHO hello", "@ECHO quiet", "ECHO OFF", "ECHO hidden"},
       "\nC:\\>ECHO hello\nhello\nquiet\n\nC:\\>ECHO OFF\nhidden\n"},
      {"echo forms",
       {"@ECHO OFF", "ECHO  two  blanks", "ECHO.", "ECHO", "echo on", "@ECHO"},
       " two  blanks\n\nECHO is off\nECHO is on\n"},
      {"remarks, labels and blank lines",
       {"@ECHO OFF", "REM ECHO not this > X.TXT", ":LABEL", "", "   ", "  @  ECHO shown"},
       "shown\n"},
      {"arguments, percent and environment",
       {"@ECHO OFF", "ECHO %0-%1-%2-%3-100%%", "ECHO [%BX_TEST_VAR%][%BX_NOT_SET%][50%]", "SHIFT",
        "ECHO %0-%1"},
       "T-one-\"two words\"--100%\n[val][][50%]\none-\"two words\"\n",
       {"one", "\"two words\""}},
      {"clear screen and pause",
       {"@ECHO OFF", "CLS", "PAUSE", "PAUSE > NUL", "ECHO done"},
       "<CLS>Press any key to continue . . .<KEY>\n<KEY>done\n"},
      {"drives and directories",
       {"@ECHO OFF", "CD UTIL", "CD", "CHDIR DEEP", "CD", "CD..", "CD", "CD\\",
        "CD C:", "CD NOWHERE", "D:", "CD D:", "C:"},
       "C:\\UTIL\nC:\\UTIL\\DEEP\nC:\\UTIL\nC:\\\nInvalid directory\n"
       "Invalid drive\nInvalid drive\n"},
      {"the prompt follows the current directory",
       {"CD UTIL", "ECHO x"},
       "\nC:\\>CD UTIL\n\nC:\\UTIL>ECHO x\nx\n"},
      {"a command that cannot be found and the batch goes on",
       {"@ECHO OFF", "NOSUCHPROG x", "CALL NOSUCH.BAT", "ECHO after"},
       "Bad command or file name\nBad command or file name\nafter\n"},
  };
  for (const auto& c : cases) {
    Batch b;
    std::filesystem::create_directories(b.drive.host("UTIL/DEEP"));
    EXPECT_EQ(b.run(c.lines, c.args), c.out) << c.what;
  }
}

// The command table says how many words each command needs.
TEST(BatchLines, ACommandWithoutTheWordsItNeedsSaysSo) {
  Batch b;
  std::vector<std::string> lines{"@ECHO OFF"};
  for (const char* line : {"TYPE", "COPY /B", "DEL", "ERASE", "REN A.TXT", "RENAME", "MD /S",
                           "MKDIR", "RD", "RMDIR", "CTTY"})
    lines.push_back(line);
  std::string expected;
  for (size_t i = 1; i < lines.size(); ++i) expected += "Required parameter missing\n";
  EXPECT_EQ(b.run(lines), expected);
}

TEST(BatchLines, LineEndsAndTheEndOfFileMark) {
  Batch b;
  b.drive.write("T.BAT",
                "@ECHO OFF\nECHO lf\r\nECHO crlf\n\x1A"
                "ECHO never\r\n");
  b.interpreter().run_batch(b.drive.host("T.BAT"), {"T"});
  EXPECT_EQ(b.output(), "lf\ncrlf\n");
}

TEST(BatchLines, ATerminalShowsCp437AsUtf8AndFilesGetTheBytes) {
  Batch b;
  b.con.utf8 = true;
  EXPECT_EQ(b.run({"@ECHO OFF", "ECHO \xC4\xC4 box \x81",
                   "ECHO Gr\xC3\xBC\xC3\x9F"
                   "e",
                   "ECHO \xDA\xC4\xBF> BOX.TXT", "TYPE BOX.TXT"}),
            "\xE2\x94\x80\xE2\x94\x80 box \xC3\xBC\nGr\xC3\xBC\xC3\x9F"
            "e\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\r\n");
  EXPECT_EQ(b.drive.read("BOX.TXT"), "\xDA\xC4\xBF\r\n");
}

TEST(BatchLines, DirPagesByTheRowsOfTheTerminal) {
  Batch b;
  b.con.rows = [] { return 10; };
  for (int i = 0; i < 12; ++i) b.drive.write("D/F" + std::to_string(10 + i) + ".TXT", "");
  std::string out = b.run({"@DIR /P D"});
  const std::string pause = "Press any key to continue . . .<KEY>";
  size_t first = out.find(pause);
  ASSERT_NE(first, std::string::npos) << out;
  // A page is the rows but the command's line and the question's.
  EXPECT_EQ(std::count(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(first), '\n'), 8)
      << out;
  // Header, "." and "..", 12 files and the totals: 21 lines, two pauses;
  // none after the last line.
  EXPECT_EQ(b.keys_read, 2) << out;
  EXPECT_NE(out.substr(out.size() - 12), pause.substr(pause.size() - 12)) << out;
}

TEST(BatchFlow, CallReturnsAndABareBatchNameTakesOver) {
  struct Case {
    std::vector<std::string> lines;
    std::string out;
  } cases[] = {
      {{"@ECHO OFF", "CALL A x", "ECHO top-after"}, "a x\nb from-a\ntop-after\n"},
      {{"@ECHO OFF", "A x", "ECHO top-after"}, "a x\nb from-a\n"},
      {{"@ECHO OFF", "CALL B one", "CALL ECHO via-call", "CALL", "ECHO end"},
       "b one\nvia-call\nend\n"},
      {{"@ECHO OFF", "SHOW 1", "CALL SHOW 2", "ECHO end"}, "[1]\n[2]\nend\n"},
      {{"@ECHO OFF", "CALL E", "ECHO not reached"}, "e\n"},
  };
  for (const auto& c : cases) {
    Batch b;
    b.batch("A.BAT", {"@ECHO OFF", "ECHO a %1", "B from-a", "ECHO a-after"});
    b.batch("B.BAT", {"ECHO b %1"});
    b.batch("E.BAT", {"ECHO e", "EXIT", "ECHO no"});
    b.program("show", test::kPrintArgs);
    EXPECT_EQ(b.run(c.lines), c.out) << c.lines[1];
  }
}

TEST(BatchFlow, EndlessCallStopsWithAMessage) {
  Batch b;
  b.batch("SELF.BAT", {"@CALL SELF"});
  std::string out = b.run({"@CALL SELF", "@ECHO survived"});
  EXPECT_EQ(out, "Batch files nested too deeply\nsurvived\n");
}

TEST(BatchFlow, ReadsOnFromWhereTheLastLineEnded) {
  Batch b;
  // The program rewrites the batch file that runs it, as Braxolin rewrites
  // MENU.BAT; the next line comes from the new file at the same place.
  b.program("rewrite", R"(printf '@ECHO OFF\r\nREWRITE\r\nECHO new\r\n' > T.BAT)");
  b.program("remove", "rm T.BAT");
  EXPECT_EQ(b.run({"@ECHO OFF", "REWRITE", "ECHO old"}), "new\n");
  Batch gone;
  gone.program("remove", "rm T.BAT");
  EXPECT_EQ(gone.run({"@ECHO OFF", "REMOVE", "ECHO old"}), "Batch file missing\n");
  // A batch file that writes lines and a label onto itself finds them, its
  // labels made anew.
  Batch self;
  EXPECT_EQ(self.run({"@ECHO OFF", "GOTO START", ":START", "IF EXIST DONE.TXT GOTO NEW",
                      "ECHO :NEW>> T.BAT", "ECHO ECHO new label>> T.BAT", "REM > DONE.TXT",
                      "GOTO START"}),
            "new label\n");
}

TEST(BatchRedirection, PipesAndFilesAreCarriedOutHere) {
  Batch b;
  b.program("show", test::kPrintArgs);
  b.drive.write("doc/a.txt", "");
  std::string out = b.run({
      "@ECHO OFF",
      "ECHO piped text | TR a-z A-Z",
      "SHOW C:\\DOC\\A.TXT \"C:\\New Folder\\b.txt\" > C:\\OUT.TXT",
      "ECHO more>>c:\\out.txt",
      "PRINTF \"b\\na\\n\" | SORT | TR a-z A-Z > SORTED.TXT",
      "SORT < SORTED.TXT > BACK.TXT",
      "ECHO gone > NUL",
      "ECHO x > A:\\NO.TXT",
      "SORT < MISSING.TXT",
      "ECHO a |",
      "ECHO ok | NOSUCH",
      "ECHO \"a > b | c\"",
  });
  std::string root = b.drive.path().string();
  EXPECT_EQ(out,
            "PIPED TEXT\r\nFile creation error\nFile not found\nSyntax error\n"
            "Bad command or file name\n\"a > b | c\"\n");
  EXPECT_EQ(b.drive.read("OUT.TXT"),
            "[" + root + "/doc/a.txt][" + root + "/New Folder/b.txt]\nmore\r\n");
  EXPECT_EQ(b.drive.read("SORTED.TXT"), "A\nB\n");
  EXPECT_EQ(b.drive.read("BACK.TXT"), "A\nB\n");
  EXPECT_FALSE(b.drive.exists("NUL"));
}

TEST(BatchRedirection, OperatorsInArgumentsStayText) {
  Batch b;
  b.program("show", test::kPrintArgs);
  b.batch("ARGS.BAT", {"@SHOW %1 %2"});
  // A quoted argument keeps its quotes in %1, so its operators stay text
  // when the called batch file passes it on.
  EXPECT_EQ(b.run({"@CALL ARGS \"x > y\" \"p|q\""}), "[x > y][p|q]\n");
  EXPECT_FALSE(b.drive.exists("y"));
}

TEST(BatchCommand, RunsTheUsersShellAndComesBack) {
  Batch b;
  b.program("fakeshell", "echo \"shell $# $PWD\"");
  ScopedEnv shell("COMSPEC", b.drive.host("fakeshell").string());
  std::filesystem::create_directories(b.drive.host("WORK"));
  EXPECT_EQ(b.run({"@ECHO OFF", "CD WORK", "COMMAND", "ECHO back"}),
            "shell 0 " + b.drive.host("WORK").string() + "\nback\n");
}

TEST(BatchPrompt, ReadsCommandLinesUntilExit) {
  Batch b;
  b.drive.write("in.txt", "ECHO hi\r\nCD SUB\nEXIT\nECHO never\n");
  std::filesystem::create_directories(b.drive.host("SUB"));
  close(b.con.in);
  b.con.in = open(b.drive.host("in.txt").c_str(), O_RDONLY | O_CLOEXEC);
  b.interpreter().interactive();
  EXPECT_EQ(b.output(), "\nC:\\>hi\n\nC:\\>\nC:\\SUB>");
}

// The batch files exactly as Braxolin writes them, with a stand-in for
// Braxolin that writes BX_RUN.BAT as a run of the menu would: launch a
// program, then open the DOS prompt, then quit.
TEST(BatchChain, MenuAndBxRunPassControlBackAndForthUntilTheStartText) {
  Batch b;
  ScopedEnv path("PATH", std::string(BX_BINARY_DIR) + ":" + std::getenv("PATH"));
  b.program("fakeshell", "echo shell >> ../BX/RUNS.LOG");
  ScopedEnv shell("COMSPEC", b.drive.host("fakeshell").string());
  b.batch("MENU.BAT", {"ECHO OFF", "C:", "CD \\BX", "BRAXOLIN //E0 //BC START %1 %2", "BX_RUN"});
  b.drive.write("doc/A.TXT", "");
  b.program("UTIL/edit7", "echo \"edit7 $*\" >> ../BX/RUNS.LOG");
  b.program("BX/braxolin", R"(
echo "braxolin $* ppid=$PPID" >> RUNS.LOG
cp ../MENU.BAT ../MENU.TMP && mv ../MENU.TMP ../MENU.BAT
case $(grep -c '^braxolin' RUNS.LOG) in
1) printf 'C:\r\nCD \\UTIL\r\nCALL EDIT7.EXE C:\\DOC\\A.TXT\r\nC:\r\nMENU UTILITIES 3\r\n' ;;
2) printf 'C:\r\nECHO Type EXIT to return to Braxolin\r\n\r\nCOMMAND\r\nPAUSE\r\nC:\r\nMENU DOS^FUNCTIONS 2\r\n' ;;
*) printf 'CLS\r\nECHO Type MENU to activate Braxolin\r\n\r\n' ;;
esac > BX_RUN.BAT)");

  int status = b.interpreter().run_menu({});
  EXPECT_EQ(status, 0);
  std::string pid = std::to_string(getpid());
  EXPECT_EQ(b.drive.read("BX/RUNS.LOG"),
            "braxolin //E0 //BC START ppid=" + pid + "\n" +                  //
                "edit7 " + b.drive.host("doc/A.TXT").string() + "\n" +       //
                "braxolin //E0 //BC START UTILITIES 3 ppid=" + pid + "\n" +  //
                "shell\n" +                                                  //
                "braxolin //E0 //BC START DOS^FUNCTIONS 2 ppid=" + pid + "\n");
  // MENU.BAT has no "@" before ECHO OFF, so that line shows, as it did on DOS.
  EXPECT_EQ(
      b.output(),
      "\nC:\\>ECHO OFF\nType EXIT to return to Braxolin\nPress any key to continue . . .<KEY>\n"
      "<CLS>Type MENU to activate Braxolin\n");
  EXPECT_EQ(dos::current_dir(), "BX");
}

// Ctrl-C in the chain that menu runs: the batch job ends and C:\MENU.BAT
// runs again, so that the menu comes back instead of the login shell.
TEST(BatchChain, CtrlCYBringsTheMenuBack) {
  Batch b;
  b.batch("MENU.BAT", {"@ECHO OFF", "ECHO menu", "PAUSE", "ECHO after the pause"});
  b.keys = "\x03y";
  dos::BatchOptions o;
  o.console = b.con;
  o.resident = true;
  dos::BatchInterpreter(o).run_menu({"CAT", "2"});
  EXPECT_EQ(b.output(),
            "menu\nPress any key to continue . . .<KEY>^C\nTerminate batch job (Y/N)? <KEY>Y\n"
            "menu\nPress any key to continue . . .<KEY>\nafter the pause\n");
}

TEST(BatchText, PercentSubstitutionAndPipeSplitting) {
  std::vector<std::string> words{"T", "\"a b\""};
  EXPECT_EQ(dos::expand_percent("x%1y%9z %% %", words), "x\"a b\"yz % %");
  auto segs = dos::parse_pipeline("SORT <IN.TXT | TR a b >> \"OUT FILE\" >LAST");
  ASSERT_TRUE(segs);
  ASSERT_EQ(segs->size(), 2u);
  EXPECT_EQ((*segs)[0].text, "SORT  ");
  EXPECT_EQ((*segs)[0].in, "IN.TXT");
  EXPECT_EQ((*segs)[1].text, " TR a b  ");
  EXPECT_EQ((*segs)[1].out, "LAST");
  EXPECT_FALSE((*segs)[1].append);
  for (const char* bad : {"A |", "| B", "A || B", "A >", "A < > B"})
    EXPECT_FALSE(dos::parse_pipeline(bad)) << bad;
  EXPECT_EQ(dos::batch_word("50% \"x\""), "\"50%% \"\"x\"\"\"");
  // A word with a separator of batch arguments stays one argument.
  EXPECT_EQ(dos::raw_words("MENU " + dos::batch_word("R,D;X=Y") + " 3"),
            (std::vector<std::string>{"MENU", "\"R,D;X=Y\"", "3"}));
}

}  // namespace
}  // namespace bx
