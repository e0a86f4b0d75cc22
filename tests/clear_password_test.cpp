// Removing a forgotten password from the command line: only after a yes
// at the terminal, only from the entries of that name that have one, and
// the help's advice on forgotten passwords names the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/dialogs.h"
#include "maint/help_section.h"
#include "maint/passreset.h"
#include "platform/child.h"
#include "platform/environment.h"
#include "tests/dos_fixture.h"
#include "tests/maint_fixture.h"

namespace bx {
namespace {

class ClearPassword : public test::MenuTableTest {
 protected:
  void SetUp() override {
    MenuTableTest::SetUp();
    for (const char* name : {"Utilities", "DATE"}) {
      DBGOTO(recno_of(name));
      FIELDPUT("PASS", CODE("SECRET"));
    }
    DBCOMMIT();
    DBCLOSEALL();
  }
  static std::string pass_of(const std::string& name) {
    DBUSEAREA(false, MENU_TABLE);
    DBGOTO(recno_of(name));
    std::string pass = ALLTRIM(FIELDGET("PASS"));
    DBCLOSEALL();
    return pass;
  }
};

TEST_F(ClearPassword, AsksForEachEntryOfTheNameThatHasOne) {
  struct Case {
    const char* name;
    const char* answers;
    int status;
    bool utilities_cleared, date_cleared;
    const char* said;
  } cases[] = {
      {" utilities ", "y\n", 0, true, false, "Remove the password of the category \"Utilities\"?"},
      {"Date", "yes\n", 0, false, true, "the program \"DATE\" in DOS FUNCTIONS?"},
      {"DATE", "n\n", 0, false, false, "Nothing changed."},
      {"DATE", "", 0, false, false, "Nothing changed."},  // no answer at all
      {"DEBUG", "y\n", 1, false, false, "no entry of that name has a password"},
      {"Nowhere", "y\n", 1, false, false, "no entry of that name has a password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + std::string("/") + c.answers);
    std::istringstream in(c.answers);
    std::ostringstream out, err;
    EXPECT_EQ(CLEAR_PASSWORD(c.name, in, out, err), c.status);
    // What went wrong goes to the error stream, the rest to the output.
    const std::string& said = c.status == 0 ? out.str() : err.str();
    EXPECT_NE(said.find(c.said), std::string::npos) << out.str() << err.str();
    EXPECT_EQ(pass_of("Utilities").empty(), c.utilities_cleared);
    EXPECT_EQ(pass_of("DATE").empty(), c.date_cleared);
    // Back to both protected for the next case.
    DBUSEAREA(false, MENU_TABLE);
    for (const char* name : {"Utilities", "DATE"}) {
      DBGOTO(recno_of(name));
      FIELDPUT("PASS", CODE("SECRET"));
    }
    DBCLOSEALL();
  }
}

TEST_F(ClearPassword, WithoutAMenuTableNothingIsDone) {
  std::filesystem::remove(drive.host("BRAXOLIN.DEF"));
  std::istringstream in("y\n");
  std::ostringstream out, err;
  EXPECT_EQ(CLEAR_PASSWORD("DATE", in, out, err), 1);
  EXPECT_NE(err.str().find("run this in Braxolin's directory"), std::string::npos);
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(drive.exists("BRAXOLIN.DEF"));
}

// The braxolin program itself: --clear-password takes the rest of the line
// as the name and says what went wrong on standard error; no option ever
// reaches the start-up, which would take it for a new installation and
// write C:\MENU.BAT.
TEST(BraxolinOptions, NeverFallIntoTheInstallPath) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;  // found on standard error
  } cases[] = {
      {{"--clear-password", "my", "stuff"}, 1, "there is no BRAXOLIN.DEF here"},
      {{"--clear-password=my stuff"}, 1, "there is no BRAXOLIN.DEF here"},
      {{"--clear-password"}, 2, "--clear-password needs a value\nUsage:"},
      {{"--keytest", "now"}, 2, "--keytest takes no argument"},
      {{"--bogus"}, 2, "unknown option --bogus"},
  };
  for (const auto& c : cases) {
    test::DosFixture f;
    f.program("run", "exec \"$@\" 2>err.txt");
    ScopedEnv drives("BRAXOLIN_DRIVES", "C=" + f.drive.path().string());
    std::vector<std::string> argv{f.drive.host("run").string(), BX_BINARY_DIR "/braxolin"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string what = testing::PrintToString(c.args);
    EXPECT_EQ(run_program(argv[0], argv, {f.con.in, f.con.out}), c.status) << what;
    EXPECT_NE(f.drive.read("err.txt").find(c.err), std::string::npos)
        << what << f.drive.read("err.txt");
    EXPECT_EQ(f.output(), "") << what;  // nothing on standard output
    EXPECT_FALSE(f.drive.exists("MENU.BAT")) << what;
    EXPECT_FALSE(f.drive.exists("BX_RUN.BAT")) << what;
  }
}

TEST(ForgottenPasswordHelp, NamesTheCommandLineOption) {
  std::ifstream in(std::string(BX_BINARY_DIR) + "/BRAXOLIN.HLP", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = help_section(ss.str(), 909);
  EXPECT_NE(text.find("braxolin --clear-password"), std::string::npos) << text;
  EXPECT_EQ(text.find("add it again"), std::string::npos) << text;
}

}  // namespace
}  // namespace bx
