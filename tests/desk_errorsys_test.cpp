#include <gtest/gtest.h>

#include <filesystem>

#include "core/batchfiles.h"
#include "desk/errorsys.h"
#include "runtime/error.h"
#include "runtime/errout.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "tests/full_disk.h"
#include "tests/harness.h"

namespace bx {
namespace {

const std::string kHeader =
    "Please send this ERROR log file to the program author\r\n"
    "along with a detailed description of what happened.\r\n";

// The screen row that holds the text, or -1.
int row_with(const test::Harness& h, const std::string& text) {
  for (int r = 0; r < kRows; ++r)
    if (h.row(r).find(text) != std::string::npos) return r;
  return -1;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = text.find("\r\n", start)) != std::string::npos; start = p + 2)
    out.push_back(text.substr(start, p - start));
  out.push_back(text.substr(start));
  return out;
}

ErrorRecord record(int gencode, int oscode, bool can_default) {
  ErrorRecord r;
  r.gencode = gencode;
  r.oscode = oscode;
  r.can_default = can_default;
  r.subsystem = "BASE";
  r.subcode = 1;
  return r;
}

TEST(ErrorHandler, SettlesDivisionByZeroAndNetworkCasesQuietly) {
  test::TempDrive drive;
  test::Harness h;
  ERRORSYS();
  DISPOUTAT(3, 3, "the menu");
  std::string before = h.dump();

  EXPECT_EQ(DIV(7, 0), 0);
  EXPECT_FALSE(NETERR());
  for (ErrorRecord r : {record(EG_OPEN, 32, true), record(EG_APPENDLOCK, 0, true),
                        record(EG_APPENDLOCK, 33, true)}) {
    NETERR(false);
    EXPECT_EQ(raise_error(r).value, 0) << r.gencode;
    EXPECT_TRUE(NETERR()) << r.gencode;
  }
  EXPECT_EQ(h.dump(), before);
  EXPECT_FALSE(drive.exists("BRAXOLIN.ERR"));
  EXPECT_EQ(take_held_errout(), "");
  EXPECT_EQ(ERRORLEVEL(), 0);
}

TEST(ErrorHandler, NearMissesOfTheNetworkCasesEndTheRun) {
  for (ErrorRecord r : {record(EG_OPEN, 32, false), record(EG_OPEN, 2, true),
                        record(EG_APPENDLOCK, 0, false), record(EG_CORRUPTION, 32, true)}) {
    test::TempDrive drive;
    test::Harness h;
    ERRORSYS();
    h.key(K_ENTER);
    auto out = h.run([&] { raise_error(r); });
    EXPECT_EQ(out.how, test::Harness::End::kExit) << r.gencode;
    EXPECT_EQ(out.exit_code, 1);
    EXPECT_FALSE(NETERR());
    EXPECT_TRUE(drive.exists("BRAXOLIN.ERR"));
    take_held_errout();
  }
}

TEST(ErrorHandler, ForcedCrashIsShownAndLoggedWithTheChainOfOperations) {
  test::TempDrive drive;
  int outer_line = 0, inner_line = 0;
  auto crash = [&] {
    outer_line = __LINE__ + 1;
    Proc outer("BRAXOLIN");
    inner_line = __LINE__ + 1;
    Proc inner("PRTO");
    undefined_variable("FAKE_ERROR");
  };
  const std::string message = "Error BASE/1003  Variable does not exist: FAKE_ERROR";
  auto alert_shown = [&](const test::Harness& h) {
    int r = row_with(h, "An error has occured!");
    ASSERT_GE(r, 0);
    EXPECT_NE(h.row(r + 1).find("File BRAXOLIN.ERR contains details"), std::string::npos);
    EXPECT_NE(h.row(r + 3).find(message), std::string::npos);
    EXPECT_EQ(row_with(h, "DOS Error"), -1);
    EXPECT_NE(h.row(r + 5).find(" Quit "), std::string::npos);
  };

  {
    test::Harness h;
    ERRORSYS();
    h.then([&] { alert_shown(h); }).key(K_ESC);
    h.then([&] { alert_shown(h); }).key(K_ENTER);  // Esc shows it again
    auto out = h.run(crash);
    EXPECT_EQ(out.how, test::Harness::End::kExit);
    EXPECT_EQ(out.exit_code, 1);
    EXPECT_EQ(ERRORLEVEL(), 1);
    EXPECT_EQ(take_held_errout(), "\r\nERROR! See log file BRAXOLIN.ERR!\r\n");
    // The batch file run next keeps that line on the screen.
    EXPECT_EQ(drive.read("BX_RUN.BAT"), "PAUSE\r\nECHO Type MENU to activate Braxolin\r\n");
  }
  {
    test::Harness h(test::local_ms(1994, 8, 16, 8, 5, 9));
    ERRORSYS();
    h.key('q');
    EXPECT_EQ(h.run(crash).exit_code, 1);
    take_held_errout();
  }
  std::string chain = "\r\nCalled from PRTO(" + std::to_string(inner_line) + ")  " +
                      "\r\nCalled from BRAXOLIN(" + std::to_string(outer_line) + ")  ";
  EXPECT_EQ(drive.read("BRAXOLIN.ERR"),
            kHeader + "\r\n\r\n" + message + "\r\nCrashed at 10:30:00 on 08/15/94\r\n" + chain +
                "\r\n\r\n" + message + "\r\nCrashed at 08:05:09 on 08/16/94\r\n" + chain);
}

TEST(ErrorHandler, DosErrorCodeInTheAlertAndTheLog) {
  // A full disk (or a file size limit) is named in words before its number.
  struct Case {
    int code;
    const char* alert;
    const char* logged;
  } cases[] = {
      {21, "Drive not ready (DOS Error 21)", " (DOS Error 21) "},
      {39, "The disk is full (DOS Error 39)", "  The disk is full (DOS Error 39) "},
  };
  for (const auto& c : cases) {
    test::TempDrive drive;
    test::Harness h;
    ERRORSYS();
    ErrorRecord r = record(EG_CREATE, c.code, true);
    r.subcode = 2012;
    r.description = "Create error";
    r.filename = "A:\\REPORT.TXT";
    r.operation = "COPY";
    const std::string message = "Error BASE/2012  Create error: A:\\REPORT.TXT";
    h.then([&] {
      int msg_row = row_with(h, message);
      ASSERT_GE(msg_row, 0);
      EXPECT_EQ(row_with(h, c.alert), msg_row + 1);
    });
    h.key(K_ENTER);
    EXPECT_EQ(h.run([&] { raise_error(r); }).exit_code, 1);
    EXPECT_EQ(drive.read("BRAXOLIN.ERR"), kHeader + "\r\n\r\n" + message + c.logged +
                                              "\r\nCrashed at 10:30:00 on 08/15/94\r\n");
    take_held_errout();
  }
}

TEST(ErrorHandler, MessageLineNamesWhatTheRecordHolds) {
  struct Case {
    int severity;
    std::optional<std::string> subsystem;
    std::optional<int> subcode;
    std::optional<std::string> description;
    const char* filename;
    const char* operation;
    const char* line;
  } cases[] = {
      {2, "DBFNTX", 1001, "Open error", "CONTACT.DBF", "USE",
       "Error DBFNTX/1001  Open error: CONTACT.DBF"},
      {1, std::nullopt, std::nullopt, std::nullopt, "", "PRINT",
       "Warning ???"
       "/???: PRINT"},
      {3, "TERM", 5, std::nullopt, "", "", "Error TERM/5"},
  };
  for (const auto& c : cases) {
    test::TempDrive drive;
    test::Harness h;
    ERRORSYS();
    ErrorRecord r;
    r.gencode = EG_PRINT;
    r.severity = c.severity;
    r.subsystem = c.subsystem;
    r.subcode = c.subcode;
    r.description = c.description;
    r.filename = c.filename;
    r.operation = c.operation;
    h.then([&] { EXPECT_GE(row_with(h, c.line), 0) << c.line; }).key(K_ENTER);
    h.run([&] { raise_error(r); });
    auto lines = lines_of(drive.read("BRAXOLIN.ERR"));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], c.line);
    take_held_errout();
  }
}

TEST(ErrorHandler, AppendsToTheLogWhateverTheCaseOfItsName) {
  test::TempDrive drive;
  test::Harness h;
  drive.write("braxolin.err", "earlier entries");
  MYERRSYS("more");
  EXPECT_EQ(drive.read("braxolin.err"), "earlier entries\r\nmore");
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(drive.path()))
    ++entries;
  EXPECT_EQ(entries, 1) << "no second log and no temporary file left";
}

TEST(ErrorHandler, LogThatCannotBeWrittenStillEndsTheRunWithTheDetailsOnTheTerminal) {
  test::TempDrive drive;
  std::filesystem::create_directory(drive.host("BRAXOLIN.ERR"));
  test::Harness h;
  ERRORSYS();
  h.then([&] {
    int r = row_with(h, "An error has occured!");
    ASSERT_GE(r, 0);
    EXPECT_EQ(row_with(h, "contains details"), -1);
    EXPECT_NE(h.row(r + 1).find("File BRAXOLIN.ERR could not be written:"), std::string::npos);
    EXPECT_NE(h.row(r + 2).find("the details follow when the program ends"), std::string::npos);
  });
  h.key(K_ENTER);
  int line = 0;
  auto out = h.run([&] {
    line = __LINE__ + 1;
    Proc p("SHELL");
    undefined_variable("X");
  });
  EXPECT_EQ(out.how, test::Harness::End::kExit);
  EXPECT_EQ(out.exit_code, 1);
  EXPECT_EQ(take_held_errout(),
            "\r\nERROR! BRAXOLIN.ERR could not be written:\r\n"
            "\r\nError BASE/1003  Variable does not exist: X\r\nCrashed at 10:30:00 on 08/15/94\r\n"
            "\r\nCalled from SHELL(" +
                std::to_string(line) + ")  \r\n");
  EXPECT_TRUE(std::filesystem::is_directory(drive.host("BRAXOLIN.ERR")));
  EXPECT_FALSE(drive.exists("BRAXOLIN.ERR.$$$"));
}

// On a full disk neither the log nor a new BX_RUN.BAT can be written; the
// start text of the run would then clear the details from the screen. The
// pause goes over it in place, where no room is needed.
TEST(ErrorHandler, OnAFullDiskTheDetailsStayOnTheScreenUntilAKey) {
  test::TempDrive drive;
  test::Harness h;
  ERRORSYS();
  int rc = test::in_small_disk(drive.path().string(), [&] {
    bool told = false;
    h.then([&] { told = row_with(h, "File BRAXOLIN.ERR could not be written:") >= 0; });
    h.key(K_ENTER);
    drive.write("BX_RUN.BAT", BX_RUN_START);
    test::fill_disk(drive.path().string());
    test::Harness::Outcome out = h.run([] { undefined_variable("X"); });
    if (out.exit_code != 1 || !told) return 1;
    if (take_held_errout().find("Variable does not exist: X") == std::string::npos) return 2;
    if (drive.exists("BRAXOLIN.ERR")) return 3;
    return drive.read("BX_RUN.BAT") == BX_RUN_FAILED ? 0 : 4;
  });
  if (rc == test::kNoSmallDisk) GTEST_SKIP() << "no mount namespace for a small full disk";
  EXPECT_EQ(rc, 0);
}

}  // namespace
}  // namespace bx
