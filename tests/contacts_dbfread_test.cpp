// The contact and label tables that the managers write are ordinary dBASE
// III files: Python's dbfread reads back their fields and the records
// entered through the forms.
#include <gtest/gtest.h>

#include <cstdlib>

#include "contacts/conman.h"
#include "contacts/lab.h"
#include "runtime/keyboard.h"
#include "tests/card_fixture.h"

namespace bx {
namespace {

class ManagerTables : public test::CardTest {
 protected:
  // What dbfread makes of a table: its fields, then one line per record.
  std::string dbfread(const std::string& table) {
    drive.write("read.py",
                "import sys, dbfread\n"
                "t = dbfread.DBF(sys.argv[1], load=True)\n"
                "print('|'.join(f'{f.name}:{f.type}{f.length}' for f in t.fields))\n"
                "for r in t.records: print('|'.join(r.values()))\n");
    std::string cmd = "/usr/bin/python3 " + drive.host("read.py").string() + " " +
                      drive.host(table).string() + " > " + drive.host("out.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << drive.read("out.txt");
    return drive.read("out.txt");
  }
};

TEST_F(ManagerTables, ReadBackInDbfread) {
  if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Python's dbfread is missing (Debian package python3-dbfread)";
  h.key('A').type("Ann Lee").key(K_ENTER).type("Acme").keys({K_ENTER, K_ENTER, K_ENTER});
  h.type("or97001").key(K_ENTER).type("5035550101").key(K_F10).key('Q');
  h.run(CONMAN);
  h.key('A').type("Ann Lee").keys({K_ENTER, K_ENTER, K_ENTER}).type("or97001").key(K_F10);
  h.key('Q').run(LAB);

  EXPECT_EQ(dbfread("CONTACT.DBF"),
            "NAME:C30|COMPANY:C30|ADDRESS:C30|CITY:C30|ST:C2|ZIPCODE:C10|HOMEPHONE:C12|"
            "WORKPHONE:C12|FAXPHONE:C12|PAGER:C12|NOTES:C30\n"
            "Dana Whitfield|Braxolin Author|1200 Harbor Lane, Suite 4|Bayport|OR|97000|   -   -|"
            "503-555-0142|503-555-0143|   -   -|The author of this program\n"
            "Ann Lee|Acme|||OR|97001|503-555-0101|   -   -|   -   -|   -   -|\n");
  EXPECT_EQ(dbfread("LABELS.DBF"),
            "NAME:C30|ADDRESS:C30|CITY:C30|ST:C2|ZIPCODE:C10|COUNTRY:C30\n"
            "Dana Whitfield|1200 Harbor Lane, Suite 4|Bayport|OR|97000|U.S.A.\n"
            "Ann Lee|||OR|97001|\n");
}

}  // namespace
}  // namespace bx
