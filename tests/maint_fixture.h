#pragma once
// A menu table with its default rows, open as the start-up leaves it, on a
// temporary drive C:, with the help file of the build at hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menutable.h"
#include "core/shared.h"
#include "native/mouse.h"
#include "platform/program_files.h"
#include "runtime/error.h"
#include "runtime/set.h"
#include "runtime/strings.h"
#include "runtime/tables.h"
#include "tests/harness.h"

namespace bx::test {

class MenuTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every run-time error fails the test, with its record.
    ERRORBLOCK([](const ErrorRecord& r) -> ErrorAnswer { throw RtError(r); });
    set_program_file_dirs(std::vector<std::string>{BX_BINARY_DIR});
    SET(Set::DELETED, true);
    G.MOUSE = MS_ON();
    MENU_MAKE();
    ASSERT_TRUE(MENU_OPEN());
  }
  void TearDown() override {
    DBCLOSEALL();
    set_program_file_dirs(std::nullopt);
  }

  struct Row {
    std::string menu, short_name, exec, cline, p, pass;
  };
  // Every row of the table in record order, trimmed.
  static std::vector<Row> rows() {
    DBCLEARFIL();
    std::vector<Row> out;
    for (long r = 1; r <= LASTREC(); ++r) {
      DBGOTO(r);
      out.push_back({ALLTRIM(FIELDGET("MENU")), ALLTRIM(FIELDGET("SHORT")),
                     ALLTRIM(FIELDGET("EXEC")), ALLTRIM(FIELDGET("CLINE")), ALLTRIM(FIELDGET("P")),
                     ALLTRIM(FIELDGET("PASS"))});
    }
    return out;
  }
  // Record number of the first row with this button name.
  static long recno_of(const std::string& short_name) {
    DBCLEARFIL();
    for (long r = 1; r <= LASTREC(); ++r) {
      DBGOTO(r);
      if (ALLTRIM(FIELDGET("SHORT")) == short_name) return r;
    }
    return 0;
  }
  // The main screen's list of the menu shown: n entries.
  static void shown(const std::string& menu, int n) {
    G.CMD_LINE2 = menu;
    G.MENULEV.assign(static_cast<size_t>(n), menu);
  }

  Harness h;
  TempDrive drive;
};

}  // namespace bx::test
