#pragma once
// A headless run of the contact or the label manager on a temporary drive,
// with its table filled beforehand.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/set.h"
#include "runtime/strings.h"
#include "runtime/tables.h"
#include "tests/harness.h"

namespace bx::test {

class CardTest : public ::testing::Test {
 protected:
  using Row = std::map<std::string, std::string>;

  CardTest() { SET(Set::DELETED, true); }  // as the start-up sets it
  void TearDown() override { DBCLOSEALL(); }

  // Runs the manager once so that it makes its table, then puts rows in
  // place of what the table holds (defaults first, then the row's values).
  void fill(const std::function<void()>& manager, const std::string& file,
            const std::vector<Row>& rows, const Row& defaults = {}) {
    h.key('Q');
    h.run(manager);
    DBSELECTAR(2);
    ASSERT_TRUE(DBUSEAREA(false, file));
    for (DBGOTOP(); !DBEOF(); DBSKIP(1)) DBDELETE();
    CMD_DBPACK();
    for (const Row& r : rows) {
      DBAPPEND();
      for (const auto& [field, value] : defaults) FIELDPUT(field, value);
      for (const auto& [field, value] : r) FIELDPUT(field, value);
    }
    DBCLOSEARE();
    DBSELECTAR(1);
  }

  // The rows of a table (trailing blanks removed) in record order.
  std::vector<Row> rows_of(const std::string& file) {
    std::vector<Row> out;
    DBSELECTAR(3);
    if (!DBUSEAREA(false, file)) return out;
    DbStruct s = DBSTRUCT();
    for (DBGOTOP(); !DBEOF(); DBSKIP(1)) {
      Row r;
      for (const auto& f : s) r[f.name] = TRIM(FIELDGET(f.name));
      out.push_back(r);
    }
    DBCLOSEARE();
    DBSELECTAR(1);
    return out;
  }

  Harness h;
  TempDrive drive;
};

}  // namespace bx::test
