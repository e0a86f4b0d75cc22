// Batch files as MS-DOS 6 ran them: each case is a batch text, its
// arguments, the files around it, and the output and files it leaves.
#include <gtest/gtest.h>

#include <optional>

#include "command/batch.h"
#include "platform/environment.h"
#include "tests/dos_fixture.h"

namespace bx {
namespace {

struct File {
  std::string name;                 // ending in "/": a folder
  std::optional<std::string> text;  // nullopt: must not exist
};

struct Case {
  const char* what;
  std::vector<std::string> lines;
  std::string out;
  std::vector<std::string> args = {};
  std::vector<File> before = {};
  std::vector<File> after = {};
  bool resident = false;
};

// The programs every case can run.
void add_programs(const test::DosFixture& f) {
  f.program("fail3", "exit 3");
  f.program("ok0", "exit 0");
  f.program("writeit", "echo ran > RAN.TXT");
  f.batch("SHOW4.BAT", {"@ECHO [%1][%2][%3][%4]"});
  f.batch("OFF.BAT", {"ECHO OFF", "ECHO in"});
  f.batch("E.BAT", {"@ECHO e", "@EXIT", "@ECHO e2"});
}

void run_case(const Case& c) {
  SCOPED_TRACE(c.what);
  EnvSnapshot env;  // what the batch files SET stays inside the case
  test::DosFixture f;
  add_programs(f);
  for (const auto& file : c.before) {
    if (file.name.back() == '/')
      std::filesystem::create_directories(f.drive.host(file.name));
    else
      f.drive.write(file.name, *file.text);
  }
  f.batch("T.BAT", c.lines);
  dos::BatchOptions o;
  o.console = f.con;
  o.resident = c.resident;
  std::vector<std::string> words{"T"};
  words.insert(words.end(), c.args.begin(), c.args.end());
  dos::BatchInterpreter(o).run_batch(f.drive.host("T.BAT"), words);
  EXPECT_EQ(f.output(), c.out);
  for (const auto& file : c.after) {
    if (!file.text) {
      EXPECT_FALSE(f.drive.exists(file.name)) << file.name;
    } else {
      EXPECT_TRUE(f.drive.exists(file.name)) << file.name;
      EXPECT_EQ(f.drive.read(file.name), *file.text) << file.name;
    }
  }
}

TEST(BatchCorpus, JumpsAndConditions) {
  const Case cases[] = {
      {"GOTO skips lines; labels compare eight characters, any case",
       {"@ECHO OFF", "GOTO skip", "ECHO not shown", ":SKIP", "ECHO after", "GOTO :longlabel1",
        "ECHO not either", "  :LONGLABEL2 trailing words", "ECHO end"},
       "after\nend\n"},
      {"a missing label ends the batch file",
       {"@ECHO OFF", "GOTO NOWHERE", "ECHO not shown"},
       "Label not found\n"},
      {"GOTO out of a loop",
       {"@ECHO OFF", ":AGAIN", "ECHO x >> N.TXT", "IF NOT EXIST N2.TXT GOTO SECOND", "GOTO END",
        ":SECOND", "REM > N2.TXT", "GOTO AGAIN", ":END", "TYPE N.TXT"},
       "x\r\nx\r\n"},
      {"IF EXIST",
       {"@ECHO OFF", "IF EXIST A.TXT ECHO a", "IF EXIST a.txt ECHO any case",
        "IF NOT EXIST B.TXT ECHO no b", "IF EXIST *.T?T ECHO wildcards",
        "IF EXIST SUB\\NUL ECHO folder", "IF EXIST SUB ECHO a folder is no file",
        "IF NOT EXIST NONE\\NUL ECHO no folder"},
       "a\nany case\nno b\nwildcards\nfolder\nno folder\n",
       {},
       {{"A.TXT", ""}, {"SUB/", ""}}},
      {"IF ERRORLEVEL is the exit status of the last program, n or above",
       {"@ECHO OFF", "FAIL3", "IF ERRORLEVEL 4 ECHO 4", "IF ERRORLEVEL 3 ECHO 3",
        "IF ERRORLEVEL 1 ECHO 1", "IF NOT ERRORLEVEL 3 ECHO not 3",
        "IF NOT ERRORLEVEL 4 ECHO not 4", "ECHO internal commands leave it",
        "IF ERRORLEVEL 3 ECHO still 3", "OK0", "IF ERRORLEVEL 1 ECHO not now",
        "IF ERRORLEVEL 0 ECHO zero", "IF ERRORLEVEL x ECHO bad"},
       "3\n1\nnot 4\ninternal commands leave it\nstill 3\nzero\nSyntax error\n"},
      {"IF string==string, with arguments",
       {"@ECHO OFF", "IF \"%1\"==\"\" ECHO no arguments", "IF \"%2\"==\"b\" ECHO b",
        "IF NOT a==A ECHO case matters", "IF \"%1\"==\"a\" IF \"%2\"==\"b\" ECHO both",
        "IF %1 == a ECHO blanks around"},
       "b\ncase matters\nboth\nblanks around\n",
       {"a", "b"}},
      {"an empty argument makes the famous syntax error",
       {"@ECHO OFF", "IF \"%1\"==\"\" ECHO no arguments", "IF %1==x ECHO x", "IF a==b",
        "IF ECHO x"},
       "no arguments\nSyntax error\nSyntax error\nSyntax error\n"},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BatchCorpus, LoopsVariablesAndArguments) {
  const Case cases[] = {
      {"FOR over names, patterns and separators",
       {"@ECHO OFF", "FOR %%F IN (*.TXT) DO ECHO file %%F",
        "FOR %%X IN (one,two;three=four) DO ECHO %%X", "FOR %%F IN (*.NONE) DO ECHO none",
        "for %%a in (1 2) do echo %%a >> LIST.TXT",
        "FOR %%A IN (1 2) DO FOR %%B IN (x) DO ECHO %%A%%B", "FOR %%A IN 1 DO ECHO x"},
       "file A.TXT\nfile B.TXT\none\ntwo\nthree\nfour\nFOR cannot be nested\n"
       "FOR cannot be nested\nSyntax error\n",
       {},
       {{"A.TXT", ""}, {"B.TXT", ""}, {"C.DOC", ""}},
       {{"LIST.TXT", "1\r\n2\r\n"}}},
      {"SET and %NAME% over any characters",
       {"@ECHO OFF", "SET BX-V=dash value", "ECHO [%BX-V%] [%bx-v%]", "SET bxlow=lower",
        "ECHO [%BXLOW%]", "SET BX-V=", "ECHO [%BX-V%]", "ECHO 50% and 20% done", "SET NOEQUALS"},
       "[dash value] [dash value]\n[lower]\n[]\n50 done\nSyntax error\n"},
      {"SHIFT reaches arguments past %9",
       {"@ECHO OFF", "ECHO %9", "SHIFT", "ECHO %9 %0", "SHIFT", "SHIFT", "ECHO %9."},
       "9\n10 1\n.\n",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {", ; = separate arguments",
       {"@ECHO OFF", "CALL SHOW4 a,b;c=d", "CALL SHOW4 \"a,b\" x", "SHOW4=1,2"},
       "[a][b][c][d]\n[\"a,b\"][x][][]\n[1][2][][]\n"},
      {"PROMPT codes in the lines ECHO ON shows",
       {"PROMPT $N$G", "ECHO x", "PROMPT [$P]$Q$$", "@PROMPT"},
       "\nC:\\>PROMPT $N$G\n\nC>ECHO x\nx\n\nC>PROMPT [$P]$Q$$\n"},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BatchCorpus, EchoRemPauseAndRedirection) {
  const Case cases[] = {
      {"ECHO forms",
       {"@ECHO OFF", "ECHO.", "ECHO.text", "ECHO=x", "ECHO,y", "ECHO;z", "ECHO:colon", "ECHO/slash",
        "ECHO", "ECHO  two", "ECHO ON", "ECHO off"},
       "\ntext\nx\ny\nz\ncolon\nslash\nECHO is off\n two\n\nC:\\>ECHO off\n"},
      {"each batch file has its ECHO state",
       {"CALL OFF", "ECHO back"},
       "\nC:\\>CALL OFF\n\nC:\\>ECHO OFF\nin\n\nC:\\>ECHO back\nback\n"},
      {"REM with redirection",
       {"@ECHO OFF", "REM > EMPTY.TXT", "REM anything | WRITEIT", "ECHO done"},
       "done\n",
       {},
       {},
       {{"EMPTY.TXT", ""}, {"RAN.TXT", "ran\n"}}},
      {"redirected output of internal commands has DOS line ends",
       {"@ECHO OFF", "ECHO CLOCKSIZE = 5>CFG.TXT", "ECHO more>>CFG.TXT", "ECHO.>>CFG.TXT",
        "CD > CD.TXT", "ECHO > STATE.TXT"},
       "",
       {},
       {},
       {{"CFG.TXT", "CLOCKSIZE = 5\r\nmore\r\n\r\n"},
        {"CD.TXT", "C:\\\r\n"},
        {"STATE.TXT", "ECHO is off\r\n"}}},
      {"PAUSE reads redirected input",
       {"@ECHO OFF", "PAUSE < KEYS.TXT", "ECHO after", "PAUSE"},
       "Press any key to continue . . .\nafter\nPress any key to continue . . .<KEY>\n",
       {},
       {{"KEYS.TXT", "y"}}},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BatchCorpus, ExitAndSecondaryInterpreters) {
  const Case cases[] = {
      {"EXIT ends a secondary interpreter", {"@ECHO OFF", "CALL E", "ECHO not reached"}, "e\n"},
      {"the resident interpreter ignores EXIT",
       {"@ECHO OFF", "CALL E", "EXIT", "ECHO top"},
       "e\ne2\ntop\n",
       {},
       {},
       {},
       true},
      {"COMMAND /C runs a line and returns, even past EXIT",
       {"@ECHO OFF", "COMMAND /C ECHO hi", "COMMAND /c E", "ECHO after"},
       "hi\ne\nafter\n",
       {},
       {},
       {},
       true},
      {"COMMAND keeps its own environment",
       {"@ECHO OFF", "COMMAND /C SET BXSEC=1", "ECHO [%BXSEC%]"},
       "[]\n"},
      {"COMMAND reads its commands until EXIT",
       {"@ECHO OFF", "COMMAND < CMDS.TXT", "ECHO after"},
       "\nC:\\>inner\n\nC:\\>after\n",
       {},
       {{"CMDS.TXT", "ECHO inner\r\nEXIT\r\nECHO not run\r\n"}}},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BatchCorpus, FileCommands) {
  const Case cases[] = {
      {"MD, COPY, REN, TYPE, DEL and RD",
       {"@ECHO OFF", "MD NEW", "COPY A.TXT NEW", "COPY NEW\\A.TXT NEW\\B.TXT",
        "REN NEW\\B.TXT C.TXT", "TYPE NEW\\C.TXT", "DEL NEW\\A.TXT", "COPY *.TXT NEW",
        "REN NEW\\*.TXT *.BAK", "DEL NEW\\*.BAK", "RD NEW", "IF NOT EXIST NEW\\NUL ECHO gone"},
       "        1 file(s) copied\n        1 file(s) copied\nhello\r\nA.TXT\nX.TXT\n"
       "        2 file(s) copied\ngone\n",
       {},
       {{"A.TXT", "hello\r\n"}, {"X.TXT", "x"}},
       {{"A.TXT", "hello\r\n"}, {"NEW/", std::nullopt}}},
      {"their messages",
       {"@ECHO OFF", "TYPE NONE.TXT", "COPY NONE.TXT X", "COPY A.TXT A.TXT", "DEL NONE.TXT",
        "REN NONE.TXT X", "REN A.TXT B.TXT", "MD A.TXT", "RD NONE", "RD FULL", "CD NONE", "Q:"},
       "File not found - NONE.TXT\nFile not found - NONE.TXT\n        0 file(s) copied\n"
       "File cannot be copied onto itself\n        0 file(s) copied\nFile not found\n"
       "Duplicate file name or file not found\nDuplicate file name or file not found\n"
       "Unable to create directory\nInvalid path, not directory,\nor directory not empty\n"
       "Invalid path, not directory,\nor directory not empty\nInvalid directory\n"
       "Invalid drive\n",
       {},
       {{"A.TXT", "a"}, {"B.TXT", "b"}, {"FULL/X", "x"}},
       {{"A.TXT", "a"}, {"B.TXT", "b"}}},
      {"DEL of every file asks first",
       {"@ECHO OFF", "DEL SUB\\*.TXT", "DEL SUB\\*.* < NO.IN", "DIR /B SUB", "DEL SUB < YES.IN",
        "DIR /B SUB"},
       "All files in directory will be deleted!\nAre you sure (Y/N)?n\nB.DOC\n"
       "All files in directory will be deleted!\nAre you sure (Y/N)?y\nFile not found\n",
       {},
       {{"SUB/A.TXT", "a"}, {"SUB/B.DOC", "b"}, {"NO.IN", "n"}, {"YES.IN", "y"}},
       {{"SUB/A.TXT", std::nullopt}, {"SUB/B.DOC", std::nullopt}, {"NO.IN", "n"}}},
  };
  for (const auto& c : cases) run_case(c);
}

}  // namespace
}  // namespace bx
