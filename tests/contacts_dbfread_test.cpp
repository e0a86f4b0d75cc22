// The contact and label tables that the managers write are ordinary dBASE
// III files: the engine, opening them as any other table, and Python's
// dbfread read back their fields and the records entered through the forms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "contacts/conman.h"
#include "contacts/lab.h"
#include "platform/cp437.h"
#include "runtime/keyboard.h"
#include "tests/card_fixture.h"

namespace bx {
namespace {

class ManagerTables : public test::CardTest {
 protected:
  // What the engine makes of a table, in the shape of dbfread's.
  std::string engine_read(const std::string& table) {
    std::string out;
    DBSELECTAR(3);
    EXPECT_TRUE(DBUSEAREA(false, table));
    DbStruct fields = DBSTRUCT();
    for (size_t i = 0; i < fields.size(); ++i)
      out += (i ? "|" : "") + fields[i].name + ":" + fields[i].type + std::to_string(fields[i].len);
    out += "\n";
    for (DBGOTOP(); !DBEOF(); DBSKIP(1)) {
      for (size_t i = 0; i < fields.size(); ++i)
        out += (i ? "|" : "") + cp437_to_utf8(TRIM(FIELDGET(static_cast<int>(i + 1))));
      out += "\n";
    }
    DBCLOSEARE();
    DBSELECTAR(1);
    return out;
  }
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

TEST_F(ManagerTables, ReadBackInTheEngineAndInDbfread) {
  h.key('A').type("Ann Lee").key(K_ENTER).type("Acme").keys({K_ENTER, K_ENTER, K_ENTER});
  h.type("or97001").key(K_ENTER).type("5035550101").key(K_F10).key('Q');
  h.run(CONMAN);
  h.key('A').type("Ann Lee").keys({K_ENTER, K_ENTER, K_ENTER}).type("or97001").key(K_F10);
  h.key('Q').run(LAB);

  const std::string contacts =
      "NAME:C30|COMPANY:C30|ADDRESS:C30|CITY:C30|ST:C2|ZIPCODE:C10|HOMEPHONE:C12|"
      "WORKPHONE:C12|FAXPHONE:C12|PAGER:C12|NOTES:C30\n"
      "Dana Whitfield|Braxolin Author|1200 Harbor Lane, Suite 4|Bayport|OR|97000|   -   -|"
      "503-555-0142|503-555-0143|   -   -|The author of this program\n"
      "Ann Lee|Acme|||OR|97001|503-555-0101|   -   -|   -   -|   -   -|\n";
  const std::string labels =
      "NAME:C30|ADDRESS:C30|CITY:C30|ST:C2|ZIPCODE:C10|COUNTRY:C30\n"
      "Dana Whitfield|1200 Harbor Lane, Suite 4|Bayport|OR|97000|U.S.A.\n"
      "Ann Lee|||OR|97001|\n";
  EXPECT_EQ(engine_read("CONTACT.DBF"), contacts);
  EXPECT_EQ(engine_read("LABELS.DBF"), labels);

  if (std::system("/usr/bin/python3 -c 'import dbfread' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Python's dbfread is missing (Debian package python3-dbfread): the tables "
                    "were not read back by another program";
  EXPECT_EQ(dbfread("CONTACT.DBF"), contacts);
  EXPECT_EQ(dbfread("LABELS.DBF"), labels);
}

}  // namespace
}  // namespace bx
