#pragma once
// The contact table open in work area 2, as the I/O command finds it,
// created when missing, for tests of import and export.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/contact_table.h"
#include "runtime/files.h"
#include "runtime/tables.h"
#include "tests/card_fixture.h"

namespace bx::test {

class ContactTableTest : public CardTest {
 protected:
  void SetUp() override { open_contacts(); }
  void open_contacts() {
    DBSELECTAR(2);
    if (!drive.exists("CONTACT.DBF")) {
      ASSERT_TRUE(DBCREATE("CONTACT.DBF", contact_table().fields));
    }
    ASSERT_TRUE(DBUSEAREA(false, "CONTACT.DBF"));
  }
  // The rows as a reader sees them, the table open again afterwards.
  std::vector<Row> rows() {
    DBCLOSEARE();
    std::vector<Row> r = rows_of("CONTACT.DBF");
    open_contacts();
    return r;
  }
  void empty_table() {
    DBCLOSEARE();
    FERASE("CONTACT.DBF");
    open_contacts();
  }
};

}  // namespace bx::test
