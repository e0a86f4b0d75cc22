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
  // Environment variables for the case (an empty value unsets one).
  std::vector<std::pair<std::string, std::string>> env = {};
  std::string keys = {};                                           // the keys pressed, in order
  std::vector<std::pair<std::string, std::string>> programs = {};  // name, shell script
};

// The programs every case can run.
void add_programs(const test::DosFixture& f) {
  f.program("fail3", "exit 3");
  f.program("ok0", "exit 0");
  f.program("writeit", "echo ran > RAN.TXT");
  f.batch("SHOW4.BAT", {"@ECHO [%1][%2][%3][%4]"});
  f.batch("OFF.BAT", {"ECHO OFF", "ECHO in"});
  f.batch("E.BAT", {"@ECHO e", "@EXIT", "@ECHO e2"});
  f.program("show", test::kPrintArgs);
  // Ends as a program does that Ctrl-C stopped.
  f.program("intr", "kill -INT $$");
  // Tells whether PATH reached it in the host's form.
  f.program("DOS/hostpath",
            R"([ "$PATH" = "/bin:/usr/bin:$(pwd)/DOS" ] && echo host form || echo "$PATH")");
}

void run_case(const Case& c) {
  SCOPED_TRACE(c.what);
  EnvSnapshot env;  // what the batch files SET stays inside the case
  test::DosFixture f;
  add_programs(f);
  for (const auto& [name, value] : c.env) {
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
  }
  f.keys = c.keys;
  for (const auto& [name, body] : c.programs) f.program(name, body);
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
       {"@ECHO OFF", "GOTO skip", "ECHO not shown", ":SKIP", "ECHO after", "GOTO :longlabe1",
        "ECHO not either", "  :LONGLABE2 trailing words", "ECHO end"},
       "after\nend\n"},
      {"a label may have blanks and separators before its name",
       {"@ECHO OFF", "GOTO NAME", "ECHO skipped", ": NAME", "ECHO found", "GOTO ,END", ";:= END"},
       "found\n"},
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
        "IF ERRORLEVEL 0 ECHO zero", "FAIL3", "IF ERRORLEVEL HA ECHO HA is level 1",
        "IF ERRORLEVEL 259 ECHO 259 is level 3", "IF ERRORLEVEL 3"},
       "3\n1\nnot 4\ninternal commands leave it\nstill 3\nzero\nHA is level 1\n"
       "259 is level 3\nSyntax error\n"},
      {"IF string==string, with arguments",
       {"@ECHO OFF", "IF \"%1\"==\"\" ECHO no arguments", "IF \"%2\"==\"b\" ECHO b",
        "IF NOT a==A ECHO case matters", "IF \"%1\"==\"a\" IF \"%2\"==\"b\" ECHO both",
        "IF %1 == a ECHO blanks around"},
       "b\ncase matters\nboth\nblanks around\n",
       {"a", "b"}},
      {"IF as COMMAND read it: NOT twice, text before ==, s2 compared for s1's length",
       {"@ECHO OFF", "IF NOT NOT a==a ECHO not not", "IF NOT NOT NOT a==a ECHO never",
        "IF a xyz==a ECHO passed over", "IF a==abc ECHO never", "IF abc==a ECHO never",
        "IF x==x, ECHO separator", "IF ;x===x ECHO separators skipped", "IF x==x"},
       "not not\npassed over\nseparator\nseparators skipped\nSyntax error\n"},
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

TEST(BatchCorpus, ForAsDosRanIt) {
  const Case cases[] = {
      {"a pattern with a folder keeps the folder in each name",
       {"@ECHO OFF", "FOR %%F IN (SUB\\*.DAT) DO DEL %%F",
        "FOR %%F IN (SUB\\*.TXT C:*.TXT) DO ECHO %%F"},
       "SUB\\B.TXT\nC:T.TXT\n",
       {},
       {{"A.DAT", "keep"}, {"SUB/A.DAT", "sub"}, {"SUB/B.TXT", ""}, {"T.TXT", ""}},
       {{"A.DAT", "keep"}, {"SUB/A.DAT", std::nullopt}}},
      {"a CALLed batch file has a FOR of its own",
       {"@ECHO OFF", "FOR %%A IN (1 2) DO CALL INNER %%A", "ECHO after"},
       "1x\n1y\n2x\n2y\nafter\n",
       {},
       {{"INNER.BAT", "@FOR %%B IN (x y) DO ECHO %1%%B\r\n"}}},
      {"a batch file named without CALL takes over once",
       {"@ECHO OFF", "FOR %%A IN (1 2) DO SHOW4 %%A", "ECHO not reached"},
       "[1][][][]\n"},
      {"the redirection belongs to the command: opened anew for each item",
       {"@ECHO OFF", "FOR %%A IN (1 2 3) DO ECHO %%A>LAST.TXT",
        "FOR %%A IN (1 2) DO ECHO %%A>>ALL.TXT",
        "FOR %%A IN (a b) DO ECHO %%A | SORT > SORTED.TXT"},
       "",
       {},
       {},
       {{"LAST.TXT", "3\r\n"}, {"ALL.TXT", "1\r\n2\r\n"}, {"SORTED.TXT", "b\r\n"}}},
      {"GOTO in FOR: the items go on and the last GOTO wins",
       {"@ECHO OFF", "FOR %%A IN (ONE TWO) DO GOTO %%A", "ECHO not here", ":ONE", "ECHO one",
        "GOTO END", ":TWO", "ECHO two", ":END"},
       "two\n"},
      {"with ECHO ON each command FOR runs is shown",
       {"FOR %%A IN (1 2) DO ECHO %%A", "@ECHO end"},
       "\nC:\\>FOR %A IN (1 2) DO ECHO %A\n\nC:\\>ECHO 1\n1\n\nC:\\>ECHO 2\n2\n\nend\n"},
      {"a name without an extension: *.",
       {"@ECHO OFF", "FOR %%F IN (SUB\\*.) DO ECHO %%F"},
       "SUB\\README\n",
       {},
       {{"SUB/README", ""}, {"SUB/A.TXT", ""}}},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BatchCorpus, PathInDosFormAndComspec) {
  const Case cases[] = {
      {"PATH is extended in DOS form and still finds the host's programs",
       {"@ECHO OFF", "ECHO %PATH%", "SET PATH=%PATH%;C:\\DOS", "ECHO %PATH%", "CALL DOSPROG",
        "ECHO piped | TR a-z A-Z"},
       "/bin;/usr/bin\n/bin;/usr/bin;C:\\DOS\nhost form\nPIPED\r\n",
       {},
       {{"DOS/DOSPROG.BAT", "@ECHO OFF\r\nHOSTPATH\r\n"}},
       {},
       false,
       {{"PATH", "/bin:/usr/bin"}}},
      {"the PATH command: = and ; after it, DOS folders in upper case",
       {"@ECHO OFF", "PATH=c:\\util;/usr/bin", "PATH", "CALL UTILPROG", "PATH a:\\bin;c:\\util",
        "PATH", "PATH ;", "PATH"},
       "PATH=C:\\UTIL;/usr/bin\nutil ran\nPATH=A:\\BIN;C:\\UTIL\nNo Path\n",
       {},
       {{"UTIL/UTILPROG.BAT", "@ECHO util ran\r\n"}},
       {},
       false,
       {{"PATH", "/bin"}}},
      {"%COMSPEC% /C runs a line in this interpreter, set or not",
       {"@ECHO OFF", "%COMSPEC% /C ECHO unset", "SET COMSPEC=/bin/bash", "%COMSPEC% /C ECHO bash",
        "C:\\DOS\\COMMAND.COM /C ECHO any folder"},
       "unset\nbash\nany folder\n",
       {},
       {},
       {},
       false,
       {{"COMSPEC", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    run_case(c);
  }
}

TEST(BatchCorpus, DevicesAndCopyWithPlus) {
  const Case cases[] = {
      {"COPY A+B C combines text files and ends them with Ctrl-Z; /B copies every byte",
       {"@ECHO OFF", "COPY A.TXT+B.TXT C.TXT", "COPY /B A.TXT + B.TXT D.BIN",
        "COPY A.TXT+NONE.TXT E.TXT", "COPY A.TXT+B.TXT"},
       "A.TXT\nB.TXT\n        1 file(s) copied\nA.TXT\nB.TXT\n        1 file(s) copied\n"
       "A.TXT\n        1 file(s) copied\nA.TXT\nB.TXT\n        1 file(s) copied\n",
       {},
       {{"A.TXT", "a\r\n\x1Ahidden"}, {"B.TXT", "b\r\n"}},
       {{"C.TXT", "a\r\nb\r\n\x1A"},
        {"D.BIN", "a\r\n\x1Ahiddenb\r\n"},
        {"E.TXT", "a\r\n\x1A"},
        {"A.TXT", "a\r\nb\r\n\x1A"},
        {"+", std::nullopt}}},
      {"a pattern copied to one file combines the files",
       {"@ECHO OFF", "COPY *.LOG ALL.TXT"},
       "ONE.LOG\nTWO.LOG\n        1 file(s) copied\n",
       {},
       {{"ONE.LOG", "1\n"}, {"TWO.LOG", "2\n"}},
       {{"ALL.TXT", "1\n2\n"}}},
      {"devices are never files: NUL, CON, PRN and LPTn in COPY, TYPE and redirections",
       {"@ECHO OFF", "COPY X.TXT NUL", "COPY X.TXT CON", "TYPE X.TXT > LPT1",
        "ECHO to the printer>PRN:", "ECHO gone > nul.txt", "TYPE NUL",
        "IF EXIST LPT2 ECHO a device exists"},
       "        1 file(s) copied\nx\r\n        1 file(s) copied\na device exists\n",
       {},
       {{"X.TXT", "x\r\n"}},
       {{"PRINTED.TXT", "x\r\nto the printer\r\n"},
        {"NUL", std::nullopt},
        {"CON", std::nullopt},
        {"LPT1", std::nullopt},
        {"nul.txt", std::nullopt}},
       false,
       {{"BRAXOLIN_PRN", "PRINTED.TXT"}}},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BatchCorpus, CtrlCAsksToTerminateTheBatchJob) {
  const Case cases[] = {
      {"Ctrl-C at PAUSE, Y: the batch job and its callers end before the DEL",
       {"@ECHO OFF", "CALL ASK", "ECHO not after"},
       "Press Ctrl-C to cancel\nPress any key to continue . . .<KEY>^C\n"
       "Terminate batch job (Y/N)? <KEY>Y\n",
       {},
       {{"ASK.BAT", "@ECHO OFF\r\nECHO Press Ctrl-C to cancel\r\nPAUSE\r\nDEL *.DAT\r\n"},
        {"A.DAT", "a"}},
       {{"A.DAT", "a"}},
       false,
       {},
       "\x03y"},
      {"N goes on, and other keys are not an answer",
       {"@ECHO OFF", "PAUSE", "DEL *.DAT", "ECHO deleted"},
       "Press any key to continue . . .<KEY>^C\nTerminate batch job (Y/N)? <KEY><KEY>N\ndeleted\n",
       {},
       {{"A.DAT", "a"}},
       {{"A.DAT", std::nullopt}},
       false,
       {},
       "\x03qn"},
      {"a program ended by Ctrl-C asks once it has ended",
       {"@ECHO OFF", "INTR", "ECHO not reached"},
       "\nTerminate batch job (Y/N)? <KEY>Y\n",
       {},
       {},
       {},
       false,
       {},
       "y"},
  };
  for (const auto& c : cases) run_case(c);
}

TEST(BatchCorpus, FormsAndCommandsOfDos6) {
  const Case cases[] = {
      {"a separator after CD",
       {"@ECHO OFF", "CD=SUB", "CD", "CD;..", "CD,\\SUB", "CD", "CD,\\", "CD"},
       "C:\\SUB\nC:\\SUB\nC:\\\n",
       {},
       {{"SUB/", ""}}},
      {"a host program gets its arguments in UTF-8, a line in CP437 converted",
       {"@ECHO OFF",
        "SHOW \x84rger Gr\xC3\xBC\xC3\x9F"
        "e \xDA\xC4\xBF"},
       "[\xC3\xA4rger][Gr\xC3\xBC\xC3\x9F"
       "e][\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90]\n"},
      {"SET keeps the blanks at the end of its value",
       {"@ECHO OFF", "SET V=a  ", "ECHO [%V%]", "SET V="},
       "[a  ]\n"},
      {"LH and LOADHIGH run their program",
       {"@ECHO OFF", "LH SHOW a,b", "LOADHIGH /L:1,2 /S SHOW c", "LH WRITEIT"},
       "[a,b]\n[c]\n",
       {},
       {},
       {{"RAN.TXT", "ran\n"}}},
      {"BREAK, VERIFY, CHCP, CTTY and TRUENAME",
       {"@ECHO OFF", "BREAK", "BREAK ON", "BREAK", "BREAK OFF", "BREAK MAYBE", "VERIFY", "CHCP",
        "CHCP 437", "CHCP 850", "CTTY CON", "CTTY AUX", "CTTY", "TRUENAME sub\\a.txt", "TRUENAME"},
       "BREAK is off\nBREAK is on\nMust specify ON or OFF\nVERIFY is off\nActive code page: 437\n"
       "Invalid code page\nCTTY AUX is not supported: the console stays CON\n"
       "Required parameter missing\nC:\\SUB\\A.TXT\nC:\\\n",
       {},
       {{"SUB/A.TXT", ""}}},
      {"COMMAND /C: its redirected output has DOS line ends, its PAUSE reads what < gives",
       {"@ECHO OFF", "COMMAND /C ECHO hi > OUT.TXT", "COMMAND /C PAUSE < KEYS.TXT"},
       "Press any key to continue . . .\n",
       {},
       {{"KEYS.TXT", "k"}},
       {{"OUT.TXT", "hi\r\n"}}},
  };
  for (const auto& c : cases) run_case(c);
}

// A project's build and clean scripts as DOS projects wrote them: PATH
// extended for the tools and put back, FOR over patterns in folders, a
// CALL chain with a FOR of its own, an IF ERRORLEVEL ladder, COPY with +,
// and output sent to NUL. The compiler (CL) is a stand-in that reads DOS
// paths.
TEST(BatchCorpus, ABuildAndCleanScriptOfADosProject) {
  const std::vector<File> project = {
      {"SRC/MAIN.C", "int main(void) { return 0; }\r\n"},
      {"SRC/UTIL.C", "/* WARN: old style */\r\n"},
      {"SRC/README.TXT", "PROJ 1.0\r\n\x1A"},
      {"INC/DEFS.H", "#define PROJ 1\r\n"},
      {"MAKE.BAT",
       "@ECHO OFF\r\n"
       "REM Builds PROJ.EXE; MAKE CLEAN removes what it made.\r\n"
       "SET OLDPATH=%PATH%\r\n"
       "SET PATH=%PATH%;C:\\TOOLS\r\n"
       "IF \"%1\"==\"CLEAN\" GOTO CLEAN\r\n"
       "IF NOT EXIST OBJ\\NUL MD OBJ\r\n"
       "FOR %%F IN (SRC\\*.C) DO CALL COMPILE %%F\r\n"
       "IF ERRORLEVEL 2 GOTO FAILED\r\n"
       "COPY /B OBJ\\MAIN.OBJ+OBJ\\UTIL.OBJ PROJ.EXE > NUL\r\n"
       "COPY SRC\\README.TXT+INC\\DEFS.H DIST.TXT >NUL\r\n"
       "ECHO Build done\r\n"
       "GOTO END\r\n"
       ":CLEAN\r\n"
       "CALL CLEAN\r\n"
       "GOTO END\r\n"
       ":FAILED\r\n"
       "ECHO Build failed\r\n"
       ":END\r\n"
       "SET PATH=%OLDPATH%\r\n"
       "SET OLDPATH=\r\n"},
      {"COMPILE.BAT",
       "@ECHO OFF\r\n"
       "ECHO Compiling %1\r\n"
       "CL %1 > NUL\r\n"
       "IF ERRORLEVEL 2 GOTO ERRORS\r\n"
       "IF ERRORLEVEL 1 GOTO WARNINGS\r\n"
       "GOTO DONE\r\n"
       ":ERRORS\r\n"
       "ECHO %1: errors\r\n"
       "GOTO DONE\r\n"
       ":WARNINGS\r\n"
       "ECHO %1: warnings\r\n"
       ":DONE\r\n"},
      {"CLEAN.BAT",
       "@ECHO OFF\r\n"
       "FOR %%F IN (OBJ\\*.OBJ *.EXE) DO DEL %%F\r\n"
       "IF EXIST OBJ\\NUL RD OBJ\r\n"
       "DEL DIST.TXT > NUL\r\n"
       "ECHO Clean done\r\n"},
  };
  const std::pair<std::string, std::string> cc = {"TOOLS/cl",
                                                  R"(f=$(printf %s "$1" | tr '\\' /)
b=$(basename "$f" .C)
{ echo "OBJ $b"; cat "$f"; } > "OBJ/$b.OBJ"
grep -q ERROR "$f" && exit 2
grep -q WARN "$f" && exit 1
exit 0)"};
  const std::string built =
      "Compiling SRC\\MAIN.C\nCompiling SRC\\UTIL.C\nSRC\\UTIL.C: warnings\nBuild done\n";
  const Case cases[] = {
      {"the build",
       {"@ECHO OFF", "CALL MAKE", "ECHO %PATH%"},
       built + "/bin;/usr/bin\n",
       {},
       project,
       {{"OBJ/MAIN.OBJ", "OBJ MAIN\nint main(void) { return 0; }\r\n"},
        {"PROJ.EXE",
         "OBJ MAIN\nint main(void) { return 0; }\r\nOBJ UTIL\n/* WARN: old style */\r\n"},
        {"DIST.TXT", "PROJ 1.0\r\n#define PROJ 1\r\n\x1A"},
        {"NUL", std::nullopt}},
       false,
       {{"PATH", "/bin:/usr/bin"}},
       {},
       {cc}},
      {"the build, then the clean",
       {"@ECHO OFF", "CALL MAKE", "CALL MAKE CLEAN"},
       built + "Clean done\n",
       {},
       project,
       {{"OBJ/", std::nullopt},
        {"PROJ.EXE", std::nullopt},
        {"DIST.TXT", std::nullopt},
        {"SRC/MAIN.C", "int main(void) { return 0; }\r\n"},
        {"SRC/UTIL.C", "/* WARN: old style */\r\n"}},
       false,
       {{"PATH", "/bin:/usr/bin"}},
       {},
       {cc}},
  };
  for (const auto& c : cases) run_case(c);
}

}  // namespace
}  // namespace bx
