// Contacts from the address books people carry (files in the shape that
// Outlook, Android, the iPhone, Gmail and Google Contacts write, and the
// example card of RFC 6350), tables of other code pages and of FoxPro, and
// an import that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "contacts/conman.h"
#include "contacts/contact_cli.h"
#include "contacts/contact_io.h"
#include "contacts/contact_table.h"
#include "platform/keys.h"
#include "runtime/tables.h"
#include "tests/card_fixture.h"
#include "tests/contact_table_fixture.h"
#include "tests/full_disk.h"

namespace bx {
namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(BX_SOURCE_DIR) + "/tests/data/contacts/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string report_of(const ImportReport& r) {
  std::string out = r.error + r.failure + "\n";
  for (const auto& s : r.skipped) out += "left out: " + s + "\n";
  for (const auto& n : r.notes) out += "note: " + n + "\n";
  return out;
}

class ContactImport : public test::ContactTableTest {
 protected:
  // Sets the language driver byte of a table file (the code page it
  // declares).
  void declare_code_page(const std::string& file, char driver) {
    std::string bytes = drive.read(file);
    bytes[29] = driver;
    drive.write(file, bytes);
  }
};

TEST_F(ContactImport, TakesTheAddressBooksOfOtherProgramsWhole) {
  const std::string blank = "   -   -";
  struct Case {
    const char* file;
    std::vector<Row> want;            // the fields to look at, per contact
    std::vector<std::string> report;  // lines the report holds
  } cases[] = {
      {"outlook2003.vcf",
       {{{"NAME", "Andrew Fuller"},
         {"COMPANY", "Northwind Traders"},
         {"ADDRESS", "908 W. Capital Way"},
         {"CITY", "Tacoma"},
         {"ST", "WA"},
         {"ZIPCODE", "98401"},
         {"HOMEPHONE", "206-555-3412"},
         {"WORKPHONE", "206-555-9482"},
         {"FAXPHONE", "206-555-9483"},
         {"PAGER", blank},
         {"NOTES", "Call after 10\r\nasks for fax"}},
        {{"NAME", "J\x81rgen M\x81ller"},
         {"COMPANY", "K\x94lner Br\x84u"},
         {"ADDRESS",
          "Stra\xE1"
          "e 5"},
         {"CITY", "K\x94ln"},
         {"ST", ""},
         {"WORKPHONE", "+49301234567"}}},
       {"note: line 18 (J\xC3\xBCrgen M\xC3\xBCller): region Nordrhein-Westfalen left out (ST "
        "holds a code of 2 letters)"}},
      {"android21.vcf",
       {{{"NAME",
          "Jos\x82 \xA5u\xA4"
          "ez"},
         {"HOMEPHONE", "650-555-0191"},
         {"WORKPHONE", "650-555-0190"},
         {"NOTES", "Jard\xA1n y higuera, casa azul"}}},
       {}},
      {"iphone30.vcf",
       {{{"NAME", "Johnny Appleseed"},
         {"COMPANY", "Apple Inc."},
         {"ADDRESS", "1 Infinite Loop"},
         {"ST", "CA"},
         {"HOMEPHONE", "408-555-0111"},
         {"WORKPHONE", "408-555-0100"},
         {"FAXPHONE", "408-555-0122"}}},
       {}},
      {"gmail30.vcf",
       {{{"NAME", "Ana Lima"},
         {"COMPANY", "Lima & Filhos"},
         {"ADDRESS", "350 Fifth Avenue, Suite 3300"},
         {"CITY", "New York"},
         {"ST", "NY"},
         {"HOMEPHONE", "212-555-0175"},
         {"WORKPHONE", blank},
         {"NOTES", "Met at the conference"}}},
       {"note: line 1 (Ana Lima): number +55 11 91234-5678 left out (longer than 12 "
        "characters)"}},
      {"rfc6350.vcf",
       {{{"NAME", "Simon Perreault"},
         {"COMPANY", "Viagenie"},
         {"ADDRESS", "2875 Laurier, Suite D2-630"},
         {"CITY", "Quebec"},
         {"ST", "QC"},
         {"ZIPCODE", "G1V 2M2"},
         {"WORKPHONE", "418-656-9254"},
         {"HOMEPHONE", "418-262-6501"},
         {"NOTES", "Work ext. 102"}}},
       {}},
      {"outlook.csv",
       {{{"NAME", "Mr. John Q. Public Jr."},
         {"COMPANY", "Contoso"},
         {"ADDRESS", "1 Microsoft Way, Building 9"},
         {"CITY", "Redmond"},
         {"ST", "WA"},
         {"ZIPCODE", "98052"},
         {"HOMEPHONE", "425-555-0103"},
         {"WORKPHONE", "425-555-0102"},
         {"FAXPHONE", "425-555-0101"},
         {"PAGER", "425-555-0104"},
         {"NOTES", "Met at Ignite"}},
        {{"NAME", "Zo\x89 Br\x81nner"},
         {"COMPANY", "Caf\x82 Nord"},
         {"ADDRESS",
          "Hauptstra\xE1"
          "e 1, Hinterhaus"},
         {"CITY", "Bremen"},
         {"HOMEPHONE", blank}}},
       {"note: columns left out (no such field): Department, Job Title, Assistant's Phone, "
        "Anniversary, Birthday, E-mail Address, E-mail Type, E-mail Display Name",
        "note: line 3 (Zo\xC3\xAB Br\xC3\xBCnner): number +49 421 555 0190 left out (longer than "
        "12 characters)"}},
      {"google.csv",
       {{{"NAME", "Maria Garcia"},
         {"COMPANY", "Acme"},
         {"ADDRESS", "123 Main St"},
         {"CITY", "Chicago"},
         {"ST", "IL"},
         {"ZIPCODE", "60601"},
         {"HOMEPHONE", "312-555-0101"},
         {"WORKPHONE", "312-555-0199"},
         {"NOTES", "Likes jazz"}}},
       {"note: columns left out (no such field): Organization Title, Labels, E-mail 1 - Value",
        "note: line 2 (Maria Garcia): number +1 312-555-0102 left out (no free field for it)"}},
      {"windows1252.csv",
       {{{"NAME", "Ren\x82 M\x81ller"},
         {"CITY", "K\x94ln"},
         {"HOMEPHONE", "555-0100"},
         {"NOTES", "two\r\nlines"}}},
       {"left out: line 4 (Eve Ill): HOMEPHONE holds a control character"}},
      {"crcrlf.vcf", {{{"NAME", "Cy Crane"}, {"WORKPHONE", "503-555-0177"}}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    empty_table();
    std::string file = c.file;
    ImportReport r = import_contacts(fixture(file), *contact_format(file));
    std::string report = report_of(r);
    EXPECT_EQ(r.added, static_cast<int>(c.want.size())) << report;
    for (const auto& line : c.report)
      EXPECT_NE(report.find(line + "\n"), std::string::npos) << report;
    std::vector<Row> got = rows();
    ASSERT_EQ(got.size(), c.want.size()) << report;
    for (size_t i = 0; i < got.size(); ++i)
      for (const auto& [field, value] : c.want[i]) EXPECT_EQ(got[i][field], value) << field;
  }
}

TEST_F(ContactImport, ACsvWithoutANameIsRefusedNamingItsColumns) {
  ImportReport r =
      import_contacts("Company,E-mail Address\nContoso,a@example.com\n", ContactFormat::kCsv);
  EXPECT_EQ(r.error, "none of its columns gives a name (it has Company, E-mail Address)");
  EXPECT_TRUE(rows().empty());
}

TEST_F(ContactImport, ExportsNamesAsOtherProgramsFileThem) {
  struct Case {
    const char* name;
    const char* n;
  } cases[] = {
      {"Ann Lee", "N:Lee;Ann;;;"},
      {"John Smith Sr.", "N:Smith;John;;;Sr."},
      {"Dr. Chidi A. Okafor", "N:Okafor;Chidi A.;;Dr.;"},
      {"Lee, Ann", "N:Lee;Ann;;;"},
      {"Cher", "N:Cher;;;;"},
  };
  for (const auto& c : cases) {
    empty_table();
    DBAPPEND();
    FIELDPUT("NAME", c.name);
    std::string text = export_contacts(ContactFormat::kVcard);
    EXPECT_NE(text.find(std::string("\r\n") + c.n + "\r\n"), std::string::npos) << text;
  }
}

// A table of code page 1252 (as Windows programs write them): what the
// screen cannot show leaves as it is, and stays through an edit.
TEST_F(ContactImport, ATableOfCodePage1252KeepsItsCharacters) {
  DBCLOSEARE();
  declare_code_page("CONTACT.DBF", 0x03);
  open_contacts();
  ASSERT_EQ(DBCODEPAGE(), 1252);
  DBAPPEND();
  FIELDPUTSTORED(FIELDPOS("NAME"), "Ren\xE9");
  FIELDPUTSTORED(FIELDPOS("NOTES"), "Caf\xE9 \x80uro");
  EXPECT_EQ(TRIM(FIELDGET("NOTES")), "Caf\x82 ?uro");  // as the screen shows it
  std::string card = export_contacts(ContactFormat::kVcard);
  EXPECT_NE(card.find("NOTE:Caf\xC3\xA9 \xE2\x82\xACuro\r\n"), std::string::npos) << card;
  // An import brings the euro sign in as the table has it.
  import_contacts("NAME,NOTES\nEve,5 \xE2\x82\xAC\n", ContactFormat::kCsv);
  DBGOBOTTOM();
  EXPECT_EQ(RTRIM(FIELDSTORED(FIELDPOS("NOTES"))), "5 \x80");
  DBCLOSEARE();

  // The screen edits René's company and then his note around the euro.
  h.key(K_END).key('E').key(K_DOWN).type("Acme").key(K_F10);
  h.key('E');
  for (int i = 0; i < 10; ++i) h.key(K_DOWN);
  h.key(K_END).type(" ok").key(K_F10).key('Q');
  h.run(CONMAN);
  open_contacts();
  DBGOTO(1);
  EXPECT_EQ(RTRIM(FIELDSTORED(FIELDPOS("COMPANY"))), "Acme");
  EXPECT_EQ(RTRIM(FIELDSTORED(FIELDPOS("NOTES"))), "Caf\xE9 \x80uro ok");
}

// A code page without a table here: the table is read, never written.
TEST_F(ContactImport, ATableOfACodePageWeCannotWriteIsOnlyRead) {
  DBAPPEND();
  FIELDPUT("NAME", "Kept");
  DBCLOSEARE();
  declare_code_page("CONTACT.DBF", static_cast<char>(0xCB));  // Greek, 1253
  const std::string before = drive.read("CONTACT.DBF");
  open_contacts();
  ImportReport r = import_contacts("NAME\nAnn\n", ContactFormat::kCsv);
  EXPECT_EQ(r.added, 0);
  EXPECT_EQ(r.failure, "the table is in code page 1253, which cannot be written");
  DBCLOSEARE();

  std::string start, refused;
  h.then([&] { start = h.text(); }).key(' ');
  h.key('A').then([&] { refused = h.text(); }).key(' ').key('Q');
  h.run(CONMAN);
  EXPECT_NE(start.find("CONTACT.DBF is in code page 1253, which cannot be written here:"),
            std::string::npos)
      << start;
  EXPECT_NE(refused.find("CONTACT.DBF is open for reading and searching only!"), std::string::npos)
      << refused;
  EXPECT_EQ(drive.read("CONTACT.DBF"), before);
}

// A Visual FoxPro table with integer and date-time fields beside the
// contact fields: rows added through the screen and by an import are read
// by dbfread and by the dbf module, old rows and new alike.
TEST_F(ContactImport, AVisualFoxProTableGetsRowsOtherReadersRead) {
  if (std::system("/usr/bin/python3 -c 'import dbf, dbfread' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "Python's dbf or dbfread is missing (Debian python3-dbf, python3-dbfread)";
  DBCLOSEARE();
  std::filesystem::remove(drive.host("CONTACT.DBF"));
  drive.write("make.py",
              "import sys, dbf, datetime\n"
              "t = dbf.Table(sys.argv[1], 'NAME C(30); COMPANY C(30); ADDRESS C(30); CITY C(30);"
              " ST C(2); ZIPCODE C(10); HOMEPHONE C(12); WORKPHONE C(12); FAXPHONE C(12);"
              " PAGER C(12); NOTES C(30); AGE I; SEEN T', dbf_type='vfp')\n"
              "t.open(dbf.READ_WRITE)\n"
              "t.append({'name': 'Old Row', 'age': 42,"
              " 'seen': datetime.datetime(2020, 5, 17, 9, 30)})\n"
              "t.close()\n");
  drive.write("read.py",
              "import sys, dbf, dbfread\n"
              "for r in dbfread.DBF(sys.argv[1]):\n"
              "    print('dbfread', r['NAME'].strip(), r['AGE'], r['SEEN'])\n"
              "t = dbf.Table(sys.argv[1])\n"
              "t.open()\n"
              "for r in t:\n"
              "    print('dbf', r.name.strip(), r.age, r.seen)\n"
              "t.close()\n");
  auto python = [&](const char* script) {
    std::string cmd = "cd " + drive.path().string() + " && /usr/bin/python3 " + script +
                      " CONTACT.DBF > out.txt 2>&1";
    int rc = std::system(cmd.c_str());
    return (rc == 0 ? "" : "failed: ") + drive.read("out.txt");
  };
  ASSERT_EQ(python("make.py"), "");
  drive.write("NEW.CSV", "NAME\nNew Import\n");
  h.key('A').type("New Screen").key(K_F10);
  h.key('I').key(K_ENTER).type("NEW.CSV").key(K_ENTER).key(' ').key('Q');
  h.run(CONMAN);
  std::string seen = python("read.py");
  for (const char* line : {"dbfread Old Row 42 2020-05-17 09:30:00", "dbfread New Screen 0 None",
                           "dbfread New Import 0 None", "dbf Old Row 42 2020-05-17 09:30:00",
                           "dbf New Screen 0 None", "dbf New Import 0 None"})
    EXPECT_NE(seen.find(line), std::string::npos) << line << "\n" << seen;
}

// What goes out is read back by the programs people use: Python's vobject
// (as calendar and contact tools use it) and abook.
TEST_F(ContactImport, ExportedCardsAreReadByVobjectAndAbook) {
  std::vector<std::vector<std::pair<const char*, const char*>>> people = {
      {{"NAME", "Ren\x82 M\x81ller Jr."},
       {"COMPANY", "Caf\x82 \"Linde\", GmbH; Hof"},
       {"ADDRESS",
        "Stra\xE1"
        "e 5"},
       {"CITY", "K\x94ln"},
       {"WORKPHONE", "503-555-0142"},
       {"NOTES", "Ring twice\r\nthen \\ wait"}},
      {{"NAME", "Ann Lee"}, {"HOMEPHONE", "212-555-0100"}},
  };
  for (const auto& p : people) {
    DBAPPEND();
    for (const auto& [f, v] : p) FIELDPUT(f, v);
  }
  drive.write("out.vcf", export_contacts(ContactFormat::kVcard));
  auto run = [&](const std::string& cmd) {
    int rc =
        std::system(("cd " + drive.path().string() + " && " + cmd + " >seen.txt 2>&1").c_str());
    return (rc == 0 ? "" : "failed: ") + drive.read("seen.txt");
  };
  if (std::system("/usr/bin/python3 -c 'import vobject' >/dev/null 2>&1") == 0) {
    drive.write("read.py",
                "import vobject\n"
                "for c in vobject.readComponents(open('out.vcf', encoding='utf-8').read()):\n"
                "    print(c.fn.value, '|', c.org.value[0] if 'org' in c.contents else '', '|',"
                " c.n.value.family, '|', repr(c.note.value) if 'note' in c.contents else '')\n");
    EXPECT_EQ(run("/usr/bin/python3 read.py"),
              "Ren\xC3\xA9 M\xC3\xBCller Jr. | Caf\xC3\xA9 \"Linde\", GmbH; Hof | M\xC3\xBCller | "
              "'Ring twice\\nthen \\\\ wait'\n"
              "Ann Lee |  | Lee | \n");
  } else {
    std::printf("vobject is missing (Debian python3-vobject): not tried\n");
  }
  if (std::system("command -v abook >/dev/null 2>&1") == 0) {
    std::string seen =
        run("HOME=. abook --convert --informat vcard --infile out.vcf --outformat csv --outfile "
            "book.csv && cat book.csv");
    EXPECT_NE(seen.find("\"Ren\xC3\xA9 M\xC3\xBCller Jr.\""), std::string::npos) << seen;
    EXPECT_NE(seen.find("\"Ann Lee\""), std::string::npos) << seen;
    EXPECT_NE(seen.rfind("failed: ", 0), 0u) << seen;
  } else {
    std::printf("abook is missing (Debian abook): not tried\n");
  }
}

class ContactImportFails : public test::CardTest {
 protected:
  ContactImportFails() { setenv("BRAXOLIN_DRIVES", ("C=" + drive.path().string()).c_str(), 1); }
  ~ContactImportFails() override { unsetenv("BRAXOLIN_DRIVES"); }

  // A table of 20 contacts, and 200 more to import.
  void SetUp() override {
    std::string csv = "NAME,CITY\n";
    for (int i = 0; i < 20; ++i) csv += "Old " + std::to_string(i) + ",Town\n";
    drive.write("old.csv", csv);
    std::ostringstream out, err;
    ASSERT_EQ(contacts_command({"--import-contacts", drive.host("old.csv").string()}, out, err), 0);
    csv = "NAME,CITY,NOTES\n";
    for (int i = 0; i < 200; ++i) csv += "New " + std::to_string(i) + ",City,A note\n";
    drive.write("new.csv", csv);
    before = drive.read("CONTACT.DBF");
  }
  std::string before;
};

TEST_F(ContactImportFails, OnAFullDiskNothingIsAddedAndTheCommandFails) {
  std::ostringstream out, err;
  std::optional<int> status;
  {
    test::FullDisk full(16 * 1024);  // the table is 4 KB, with the new ones 46
    status = contacts_command({"--import-contacts", drive.host("new.csv").string()}, out, err);
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "braxolin: the contacts could not be added to CONTACT.DBF: The disk is full (DOS "
            "Error 39); nothing was added\n");
  EXPECT_EQ(drive.read("CONTACT.DBF"), before);
}

TEST_F(ContactImportFails, InTheManagerTheFullDiskIsSaidAndTheTableKept) {
  std::string report;
  h.key('I').key(K_ENTER).type("NEW.CSV").key(K_ENTER);
  h.then([&] { report = h.text(); }).key(' ').key('Q');
  {
    test::FullDisk full(16 * 1024);
    h.run(CONMAN);
  }
  EXPECT_NE(report.find("The contacts could not be added to the table:"), std::string::npos)
      << report;
  EXPECT_NE(report.find("The disk is full (DOS Error 39)."), std::string::npos) << report;
  EXPECT_NE(report.find("Nothing was added."), std::string::npos) << report;
  EXPECT_EQ(drive.read("CONTACT.DBF"), before);
}

// The real program under a file-size limit set from outside (prlimit),
// the signal of the limit left as the shell leaves it.
TEST_F(ContactImportFails, UnderAFileSizeLimitTheProgramSaysSoAndEndsWithStatus1) {
  if (std::system("command -v prlimit >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "prlimit is missing (Debian util-linux)";
  std::string cmd = "cd " + drive.path().string() + " && prlimit --fsize=16384 " +
                    std::string(BX_BINARY_DIR) + "/braxolin --import-contacts new.csv >out.txt " +
                    "2>err.txt; echo $? >status.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(drive.read("status.txt"), "1\n");
  EXPECT_EQ(drive.read("out.txt"), "");
  EXPECT_NE(drive.read("err.txt").find("The disk is full (DOS Error 39); nothing was added"),
            std::string::npos)
      << drive.read("err.txt");
  EXPECT_EQ(drive.read("CONTACT.DBF"), before);
}

TEST_F(ContactImportFails, AnExportLeavesTheRowsMarkedDeletedOut) {
  DBSELECTAR(2);
  ASSERT_TRUE(DBUSEAREA(false, "CONTACT.DBF"));
  DBGOTO(2);
  DBDELETE();
  DBCLOSEARE();
  SET(Set::DELETED, false);  // the command line sees every row
  std::ostringstream out, err;
  ASSERT_EQ(contacts_command({"--export-contacts", drive.host("out.csv").string()}, out, err), 0);
  EXPECT_EQ(out.str(), "19 contacts written to " + drive.host("out.csv").string() + "\n");
  EXPECT_EQ(drive.read("out.csv").find("Old 1,"), std::string::npos);
}

}  // namespace
}  // namespace bx
