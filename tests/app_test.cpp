// The program shell and the terminal check screen.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "native/mouse.h"
#include "platform/keys.h"
#include "run/keytest.h"
#include "runtime/app.h"
#include "runtime/error.h"
#include "tests/harness.h"
#include "tests/pty.h"

namespace bx {
namespace {

using test::Harness;

TEST(KeyTest, ShowsGlyphsKeysAndClicks) {
  Harness h;
  h.key(K_ALT_EQUALS)
      .then([&] { EXPECT_EQ(h.at(14, 14, 12), " 387  Alt-= "); })
      .click(12, 40)
      .then([&] { EXPECT_EQ(h.at(17, 14, 18), "row 12, column 40 "); })
      .key(shift_fkey(3))
      .then([&] {
        EXPECT_EQ(h.at(14, 14, 15), " -12  Shift-F3 ");
        EXPECT_EQ(h.at(15, 14, 4), "387 ") << "the click is no key";
      })
      .key(K_ESC)
      .then([&] { EXPECT_EQ(h.at(22, 4, 29), "Esc once more ends the check."); })
      .key(K_ESC);
  EXPECT_EQ(h.run([] { KEYTEST(); }).how, Harness::End::kReturned);
  EXPECT_EQ(h.ch(0, 0), 0xC9);
  EXPECT_EQ(h.ch(24, 79), 0xBC);
  EXPECT_EQ(h.ch(3 + 176 / 32, 11 + (176 % 32) * 2), 176);
  EXPECT_EQ(h.ch(10, 11 + 31 * 2), 255);
  EXPECT_EQ(hot_spot(0), 0) << "hot spots are cleared when it ends";
  EXPECT_FALSE(h.term().mouse_enabled());
}

TEST(KeyTest, KeyNames) {
  struct Case {
    int code;
    const char* name;
  } cases[] = {
      {K_ALT_EQUALS, "Alt-="},
      {K_F1, "F1"},
      {-9, "F10"},
      {-12, "Shift-F3"},
      {-29, "Ctrl-F10"},
      {-30, "Alt-F1"},
      {3, "PgDn"},
      {17, "Ctrl-Q"},
      {K_CTRL_PGUP, "Ctrl-PgUp"},
      {K_ALT_Q, "Alt-Q"},
      {K_ALT_0, "Alt-0"},
      {'a', "'a'"},
      {K_SH_TAB, "Shift-Tab"},
      {400, "no key of its own"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_name(c.code), c.name) << c.code;
}

class App : public testing::Test {
 protected:
  int run(std::vector<std::string> args, const AppBody& body) {
    args.insert(args.begin(), "bxtest");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = run_app(static_cast<int>(argv.size()), argv.data(), info_, body);
    out_ = testing::internal::GetCapturedStdout();
    err_ = testing::internal::GetCapturedStderr();
    return code;
  }

  AppInfo info_{"bxtest", "Usage: bxtest\n\nMore.\n", "bxtest 1.0"};
  test::TempDrive drive_;
  ScopedEnv drives_{"BRAXOLIN_DRIVES", ("C=" + drive_.path().string()).c_str()};
  std::string out_;
  std::string err_;
};

TEST_F(App, LeadingOptionsAnsweredWithoutRunning) {
  info_.options = {{"--keytest"}, {"--format", true}, {"--name", true, true}};
  struct Case {
    std::vector<std::string> args;
    int status;  // -1: the program runs
    const char* out;
    const char* err;  // the start of standard error
  } cases[] = {
      {{"--help"}, 0, "Usage: bxtest\n\nMore.\n", ""},
      {{"-h", "START"}, 0, "Usage: bxtest\n\nMore.\n", ""},
      {{"--version"}, 0, "bxtest 1.0\n", ""},
      {{"--keytest", "--version"}, 0, "bxtest 1.0\n", ""},
      {{"--bogus"}, 2, "", "bxtest: unknown option --bogus\nUsage: bxtest\nTry 'bxtest --help'"},
      {{"-x", "--help"}, 2, "", "bxtest: unknown option -x\n"},
      {{"--keytest=1"}, 2, "", "bxtest: unknown option --keytest=1\n"},
      {{"--format", "--help"}, -1, "", ""},  // the value of --format
      {{"--format=csv", "--help"}, 0, "Usage: bxtest\n\nMore.\n", ""},
      {{"--keytest"}, -1, "", ""},
      // An option that takes nothing stands alone; one that takes a value
      // has it; one that takes the rest of the line takes every word.
      {{"--keytest", "START"}, 2, "", "bxtest: --keytest takes no argument: START\nUsage:"},
      {{"--format"}, 2, "", "bxtest: --format needs a value\nUsage: bxtest\nTry"},
      {{"--format="}, 2, "", "bxtest: --format needs a value\n"},
      {{"--name"}, 2, "", "bxtest: --name needs a value\n"},
      {{"--name="}, 2, "", "bxtest: --name needs a value\n"},
      {{"--name", "my", "stuff"}, -1, "", ""},
      {{"--name", "--help"}, -1, "", ""},  // a name, even one like an option
      {{"--name=my", "stuff"}, -1, "", ""},
      // After the leading options the words are the program's own.
      {{"START", "--help"}, -1, "", ""},
      {{"--", "-h"}, -1, "", ""},
      {{"-"}, -1, "", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> seen{"not run"};
    int status = run(c.args, [&](const auto& args) { seen = args; });
    std::string what = c.args[0];
    if (c.status < 0) {
      EXPECT_EQ(status, 0) << what;
      EXPECT_EQ(seen, c.args) << what;
      continue;
    }
    EXPECT_EQ(status, c.status) << what;
    EXPECT_EQ(seen, std::vector<std::string>{"not run"}) << what;
    EXPECT_EQ(out_, c.out) << what;
    EXPECT_EQ(err_.substr(0, std::string(c.err).size()), c.err) << what;
  }
  EXPECT_FALSE(drive_.exists("MENU.BAT"));
}

TEST(AppOptions, ValueOfTheLeadingOption) {
  const AppOption format{"--format", true};
  const AppOption name{"--name", true, true};
  struct Case {
    std::vector<std::string> args;
    const AppOption* option;
    std::optional<std::string> value;
  } cases[] = {
      {{"--format", "csv", "x"}, &format, "csv"},
      {{"--format=csv"}, &format, "csv"},
      {{"--name", "my", "stuff"}, &name, "my stuff"},
      {{"--name=my", "own", "stuff"}, &name, "my own stuff"},
      {{"--name", "two  blanks"}, &name, "two  blanks"},  // quoted, kept as it is
      {{"--names", "x"}, &name, std::nullopt},
      {{"START", "--name", "x"}, &name, std::nullopt},
      {{}, &name, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(option_value(c.args, *c.option), c.value) << testing::PrintToString(c.args);
}

TEST_F(App, OutsideEveryDriveStopsAtOnce) {
  ScopedEnv drives("BRAXOLIN_DRIVES", "C=/nonexistent/braxolin-drive");
  bool ran = false;
  EXPECT_EQ(run({}, [&](const auto&) { ran = true; }), 1);
  EXPECT_FALSE(ran);
  EXPECT_NE(err_.find("BRAXOLIN_DRIVES"), std::string::npos) << err_;
  EXPECT_EQ(out_, "");
}

TEST_F(App, ExitStatusOfEachEnd) {
  struct Case {
    const char* what;
    AppBody body;
    int code;
    const char* message;
  } cases[] = {
      {"return", [](const auto&) {}, 0, ""},
      {"errorlevel", [](const auto&) { ERRORLEVEL(4); }, 4, ""},
      {"program exit", [](const auto&) { throw ProgramExit{3}; }, 3, ""},
      {"run-time error", [](const auto&) { undefined_variable("FAKE_ERROR"); }, 1,
       "bxtest: error BASE/1003  Variable does not exist: FAKE_ERROR\n"},
      {"failure", [](const auto&) { throw std::runtime_error("no terminal"); }, 1,
       "bxtest: no terminal\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run({}, c.body), c.code) << c.what;
    EXPECT_EQ(err_, c.message) << c.what;
  }
}

}  // namespace
}  // namespace bx
