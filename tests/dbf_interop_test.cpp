// Table files shared with other programs: what the engine writes reads back
// field for field in Python's dbfread, what shapelib writes opens in the
// engine, and the field types of other dBASE writers are readable.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/cp437.h"
#include "runtime/dbf_format.h"
#include "runtime/strings.h"
#include "runtime/tables.h"
#include "tests/harness.h"

namespace bx {
namespace {

// Standard output of a command run by the shell (the tests' own commands).
std::string run(const std::string& cmd) {
  std::string out;
  ::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

bool have(const std::string& check) {
  return std::system((check + " >/dev/null 2>&1").c_str()) == 0;
}

class DbfInterop : public ::testing::Test {
 protected:
  void TearDown() override { DBCLOSEALL(); }
  test::Harness h;
  test::TempDrive drive;
};

TEST_F(DbfInterop, EngineTableReadsBackInDbfread) {
  if (!have("/usr/bin/python3 -c 'import dbfread'"))
    GTEST_SKIP() << "Python's dbfread is missing (Debian package python3-dbfread)";
  const DbStruct fields = {{"NAME", 'C', 30, 0}, {"ST", 'C', 2, 0}, {"NOTES", 'C', 30, 0}};
  const std::vector<std::vector<std::string>> rows = {
      {"Ann Lee", "OR", "caf\x82 owner"},  // CP437 e-acute
      {"", "", ""},
      {"Bob  Inner  Blanks", "WA", "   leading blanks"},
      {std::string(30, 'x'), "CA", "full width"},
  };
  ASSERT_TRUE(DBCREATE("CONTACT.DBF", fields));
  ASSERT_TRUE(DBUSEAREA(false, "CONTACT.DBF"));
  for (const auto& r : rows) {
    DBAPPEND();
    for (size_t i = 0; i < r.size(); ++i) FIELDPUT(static_cast<int>(i + 1), r[i]);
  }
  DBAPPEND();
  FIELDPUT("NAME", "Deleted one");
  DBDELETE();
  DBCLOSEALL();

  std::string script =
      "import sys, dbfread\n"
      "t = dbfread.DBF(sys.argv[1], load=True)\n"
      "print('|'.join(f.name + ':' + f.type + str(f.length) for f in t.fields))\n"
      "for r in t.records: print('|'.join(r.values()))\n"
      "print('deleted', len(t.deleted))\n";
  drive.write("read.py", script);
  std::string got = run("/usr/bin/python3 " + drive.host("read.py").string() + " " +
                        drive.host("CONTACT.DBF").string());
  std::string want = "NAME:C30|ST:C2|NOTES:C30\n";
  for (const auto& r : rows) {
    std::string line;
    for (size_t i = 0; i < r.size(); ++i) {
      line += i ? "|" : "";
      line += cp437_to_utf8(TRIM(r[i]));
    }
    want += line + "\n";
  }
  want += "deleted 1\n";
  EXPECT_EQ(got, want);
}

TEST_F(DbfInterop, ShapelibTableOpensInTheEngine) {
  if (!have("command -v dbfcreate") || !have("command -v dbfadd"))
    GTEST_SKIP() << "shapelib's dbfcreate and dbfadd are missing (Debian package shapelib)";
  std::string f = drive.host("shape.dbf").string();
  ASSERT_TRUE(have("dbfcreate " + f + " -s NAME 20 -n AGE 5 0 -n PRICE 8 2"));
  ASSERT_TRUE(have("dbfadd " + f + " 'Ann Lee' 42 3.5"));
  ASSERT_TRUE(have("dbfadd " + f + " Bob 7 10"));
  ASSERT_TRUE(DBUSEAREA(false, "SHAPE.DBF"));  // found without regard to case
  EXPECT_EQ(LASTREC(), 2);
  DbStruct s = DBSTRUCT();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[2].type, 'N');
  EXPECT_EQ(s[2].dec, 2);
  DBGOTOP();
  EXPECT_EQ(TRIM(FIELDGET("NAME")), "Ann Lee");
  EXPECT_EQ(ALLTRIM(FIELDGET("AGE")), "42");
  EXPECT_EQ(ALLTRIM(FIELDGET("PRICE")), "3.50");
  DBSKIP();
  EXPECT_EQ(TRIM(FIELDGET("NAME")), "Bob");
  // And what the engine adds reads back in shapelib.
  DBAPPEND();
  FIELDPUT("NAME", "Cy");
  FIELDPUT("AGE", "5");
  DBCLOSEALL();
  std::string dump = run("dbfdump " + f);
  EXPECT_NE(dump.find("Cy"), std::string::npos) << dump;
}

TEST_F(DbfInterop, TextInTheTablesOwnCodePage) {
  // The engine's half runs without dbfread; only the read-back waits for it.
  const bool dbfread = have("/usr/bin/python3 -c 'import dbfread'");
  struct Case {
    char driver;       // header byte 29
    const char* name;  // stored: "Müller" in the table's code page
    const char* note;  // stored: characters the screen lacks
    const char* shown_note;
    const char* typed;  // CP437 typed into NAME
    const char* read;   // what dbfread makes of the table afterwards
  } cases[] = {
      // Windows 1252, as shapelib writes it: euro sign and copyright.
      {'\x57', "M\xFCller", "5 \x80 \xA9", "5 ? ?", "Sch\x94n \x9B", "Schön ¢|5 € ©\nGrüße|\n"},
      // 850: slashed O, and the cent sign elsewhere than in 437.
      {'\x02', "M\x81ller", "\x9Drsted", "?rsted", "Sch\x94n \x9B", "Schön ¢|Ørsted\nGrüße|\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.driver));
    std::vector<dbf::Field> fields = {{"NAME", 'C', 10, 0, 0}, {"NOTE", 'C', 8, 0, 0}};
    std::string file = dbf::build_header(fields, 1, 2024, 5, 1);
    file[29] = c.driver;
    file += " " + PADR(c.name, 10) + PADR(c.note, 8) + "\x1A";
    drive.write("FOREIGN.DBF", file);

    ASSERT_TRUE(DBUSEAREA(false, "FOREIGN"));
    DBGOTOP();
    EXPECT_EQ(TRIM(FIELDGET("NAME")), "M\x81ller");
    EXPECT_EQ(TRIM(FIELDGET("NOTE")), c.shown_note);
    // Written back unedited, a field keeps what the screen cannot show.
    FIELDPUT("NOTE", FIELDGET("NOTE"));
    FIELDPUT("NAME", c.typed);
    DBAPPEND();
    FIELDPUT("NAME",
             "Gr\x81\xE1"
             "e");
    DBCLOSEALL();

    std::string bytes = drive.read("FOREIGN.DBF");
    EXPECT_EQ(bytes[29], c.driver);
    if (!dbfread) continue;
    drive.write("read.py",
                "import sys, dbfread\n"
                "t = dbfread.DBF(sys.argv[1], load=True)\n"
                "for r in t.records: print('|'.join(r.values()))\n");
    EXPECT_EQ(run("/usr/bin/python3 " + drive.host("read.py").string() + " " +
                  drive.host("FOREIGN.DBF").string()),
              c.read);
  }
  if (!dbfread)
    GTEST_SKIP() << "Python's dbfread is missing (Debian package python3-dbfread): the tables "
                    "were not read back by another program";
}

TEST_F(DbfInterop, OtherFieldTypesAreReadable) {
  std::vector<dbf::Field> fields = {{"CODE", 'C', 4, 0, 0},
                                    {"QTY", 'N', 6, 2, 0},
                                    {"OK", 'L', 1, 0, 0},
                                    {"DUE", 'D', 8, 0, 0},
                                    {"MEMO", 'M', 10, 0, 0}};
  std::string file = dbf::build_header(fields, 2, 2024, 5, 1);
  file[0] = '\x83';  // dBASE III with memo file
  file += " ab   12.50T20240131         7";
  file += "*cd   -1.00F19991231          ";
  drive.write("MIXED.DBF", file);  // no end mark: other writers leave it out
  ASSERT_TRUE(DBUSEAREA(false, "MIXED"));
  DBGOTOP();
  EXPECT_EQ(FIELDGET("QTY"), " 12.50");
  EXPECT_EQ(FIELDGET("OK"), "T");
  EXPECT_EQ(FIELDGET("DUE"), "20240131");
  EXPECT_EQ(ALLTRIM(FIELDGET("MEMO")), "7");
  DBSKIP();
  EXPECT_TRUE(DELETED());
  EXPECT_EQ(FIELDGET("QTY"), " -1.00");
  FIELDPUT("QTY", "3.5");
  EXPECT_EQ(FIELDGET("QTY"), "   3.5");
}

}  // namespace
}  // namespace bx
