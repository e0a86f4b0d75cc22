#pragma once
// A run of the menu system on a temporary drive: the default menu table,
// extra rows, the start with its command line, and which button of the
// main screen is highlighted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menutable.h"
#include "core/shared.h"
#include "native/sysinfo.h"
#include "run/braxolin.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/tables.h"
#include "tests/harness.h"

namespace bx::test {

class MenuRun : public ::testing::Test {
 protected:
  void SetUp() override {
    set_dos_version(6, 22);
    // A run that ends in the script's last wait ends at once, not after
    // hours of the clock, the calendar and the blanker.
    h.term().set_idle_limit_ms(1000);
    fail_on_errors();
    MENU_MAKE();
  }
  void TearDown() override { DBCLOSEALL(); }

  // Every run-time error fails the test with its record (a test of the
  // error handler removes this with ERRORBLOCK(nullptr)).
  static void fail_on_errors() {
    ERRORBLOCK([](const ErrorRecord& r) -> ErrorAnswer { throw RtError(r); });
  }

  Harness::Outcome start(const std::vector<std::string>& args) {
    return h.run([&] { BRAXOLIN(args); });
  }

  // Appends a row to the menu table (closed again afterwards).
  static void add_row(const std::string& menu, const std::string& short_name,
                      const std::string& exec = "", const std::string& cline = "",
                      const std::string& pass = "", const std::string& p = "N",
                      const std::string& long_text = "") {
    DBUSEAREA(false, MENU_TABLE);
    DBAPPEND();
    FIELDPUT("MENU", menu);
    FIELDPUT("SHORT", short_name);
    FIELDPUT("LONG", long_text);
    FIELDPUT("PASS", pass);
    FIELDPUT("EXEC", exec);
    FIELDPUT("CLINE", cline);
    FIELDPUT("P", p);
    DBCLOSEALL();
  }

  // Screen position of button n of the main screen.
  static int button_row(int n) { return 4 + 2 * ((n - 1) / 2); }
  static int button_col(int n) { return n % 2 == 1 ? 4 : 29; }

  // The number of the button drawn in the selected colours, 0 for none.
  int highlighted() const {
    uint8_t selected = color_pair_attr(G.MENUFOREHI + "/" + G.MENUBACKHI);
    for (int n = 1; n <= 22; ++n)
      if (h.ch(button_row(n), button_col(n) + 2) == '>' &&
          h.attr(button_row(n), button_col(n)) == selected)
        return n;
    return 0;
  }
  // The text of button n without its hot-key letter and blanks.
  std::string button(int n) const {
    std::string t = h.at(button_row(n), button_col(n) + 3, 16);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }

  Harness h;
  TempDrive drive;
};

}  // namespace bx::test
