// Contacts in and out of the contact table: the CSV and vCard readers and
// writers, import and export over the table, the command-line options and
// the contact manager's I/O command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "contacts/conman.h"
#include "contacts/contact_cli.h"
#include "contacts/contact_io.h"
#include "contacts/contact_table.h"
#include "contacts/csv.h"
#include "contacts/vcard.h"
#include "platform/environment.h"
#include "platform/keys.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/tables.h"
#include "tests/card_fixture.h"
#include "tests/contact_table_fixture.h"

namespace bx {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows csv_rows(std::string_view text) {
  Rows out;
  for (const auto& r : parse_csv(text).records) out.push_back(r.fields);
  return out;
}

TEST(Csv, ReadsQuotedFieldsLineBreaksAndBlankLines) {
  struct Case {
    const char* text;
    Rows want;
  } cases[] = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"\"x, y\",\"say \"\"hi\"\"\"\n", {{"x, y", "say \"hi\""}}},
      {"\"one\ntwo\",3\r\n\r\nz,\n", {{"one\ntwo", "3"}, {"z", ""}}},
      {",,\n", {{"", "", ""}}},
      {"a\"b,c\n", {{"a\"b", "c"}}},  // a stray quote is taken as written
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(csv_rows(c.text), c.want) << c.text;

  CsvText open = parse_csv("a,b\n\"never closed,\n");
  EXPECT_NE(open.error.find("line 2"), std::string::npos) << open.error;
  // Each record knows where it starts.
  CsvText lines = parse_csv("h\n\"a\nb\"\nc\n");
  ASSERT_EQ(lines.records.size(), 3u);
  EXPECT_EQ(lines.records[2].line, 4);
}

TEST(Csv, WritesWhatItReadsBack) {
  std::vector<std::string> fields = {"plain", "a, b", "say \"hi\"", "two\nlines", " lead", ""};
  std::string row = csv_record(fields);
  EXPECT_EQ(row, "plain,\"a, b\",\"say \"\"hi\"\"\",\"two\nlines\",\" lead\",\r\n");
  EXPECT_EQ(csv_rows(row), Rows{fields});
}

TEST(Vcard, UnfoldsSplitsParametersAndUnescapes) {
  VcardText t = parse_vcards(
      "\xEF\xBB\xBF"
      "BEGIN:VCARD\r\n"
      "VERSION:4.0\r\n"
      "item1.ADR;TYPE=\"work,postal\";LABEL=\"a:b;c\":;;12 Oak St\\, Apt 3;Town;OR;\r\n"
      " 97001;USA\r\n"
      "TEL;HOME;VOICE:555\r\n"
      "NOTE:one\\ntwo\\; three\\\\\r\n"
      "END:VCARD\r\n");
  ASSERT_TRUE(t.error.empty()) << t.error;
  ASSERT_EQ(t.cards.size(), 1u);
  const auto& p = t.cards[0].properties;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[1].name, "ADR");
  EXPECT_TRUE(p[1].has_type("WORK"));
  EXPECT_FALSE(p[1].has_type("home"));
  EXPECT_EQ(p[1].components(),
            (std::vector<std::string>{"", "", "12 Oak St, Apt 3", "Town", "OR", "97001", "USA"}));
  EXPECT_TRUE(p[2].has_type("home"));  // the bare types of version 2.1
  EXPECT_EQ(p[3].text(), "one\ntwo; three\\");
}

TEST(Vcard, TellsTextThatIsNoVcardAndCardsWithoutEnd) {
  for (const char* bad : {"", "NAME,CITY\nAnn,Town\n", "hello\nBEGIN:VCARD\nEND:VCARD\n"})
    EXPECT_FALSE(parse_vcards(bad).error.empty()) << bad;
  VcardText t = parse_vcards("BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\n");
  ASSERT_EQ(t.cards.size(), 2u);
  EXPECT_TRUE(t.cards[0].error.empty());
  EXPECT_NE(t.cards[1].error.find("END:VCARD"), std::string::npos);
}

TEST(Vcard, FoldsLongLinesBetweenCharacters) {
  std::string value(80, 'x');
  value.replace(69, 2, "\xC3\xA9");  // é across the first fold
  std::string folded = vcard_line("NOTE:" + value);
  EXPECT_EQ(folded.find("\r\n "), 74u);  // backs up to keep é whole
  VcardText t = parse_vcards("BEGIN:VCARD\r\n" + folded + "END:VCARD\r\n");
  ASSERT_EQ(t.cards.size(), 1u);
  EXPECT_EQ(t.cards[0].properties[0].text(), value);
}

class ContactTransfer : public test::ContactTableTest {
 protected:
  void append(const Row& r) {
    DBAPPEND();
    for (const char* f : {"HOMEPHONE", "WORKPHONE", "FAXPHONE", "PAGER"})
      FIELDPUT(f, "   -   -    ");
    for (const auto& [f, v] : r) FIELDPUT(f, v);
    DBCOMMIT();
  }
};

TEST_F(ContactTransfer, RoundTripsThroughVcardAndCsv) {
  // CP437 letters with accents, commas, quotes, a semicolon, a backslash
  // and line breaks (CR LF in the table).
  std::vector<Row> people = {
      {{"NAME", "Ren\x82 M\x81ller"},
       {"COMPANY", "Caf\x82 \"Zur Linde\", GmbH"},
       {"ADDRESS",
        "Stra\xE1"
        "e 5; Hof"},
       {"CITY", "K\x94ln"},
       {"ST", "NW"},
       {"ZIPCODE", "50667"},
       {"WORKPHONE", "503-555-0142"},
       {"NOTES", "Ring twice\r\nthen wait \\ ok"}},
      {{"NAME", "Ann Lee"}, {"HOMEPHONE", "212-555-0100"}, {"PAGER", "212-555-0199"}},
      {{"COMPANY", "Only A Company"}, {"FAXPHONE", "555-0000"}},
  };
  for (const auto& p : people) append(p);
  std::vector<Row> before = rows();
  for (ContactFormat f : {ContactFormat::kVcard, ContactFormat::kCsv}) {
    int count = 0;
    std::string text = export_contacts(f, &count);
    EXPECT_EQ(count, 3);
    EXPECT_NE(text.find("Ren\xC3\xA9 M\xC3\xBCller"), std::string::npos) << text;  // UTF-8
    empty_table();
    ImportReport r = import_contacts(text, f);
    EXPECT_EQ(r.added, 3) << text;
    EXPECT_TRUE(r.skipped.empty() && r.notes.empty() && r.error.empty()) << text;
    EXPECT_EQ(rows(), before) << text;
    empty_table();
    for (const auto& p : people) append(p);
  }
}

// As a phone's address book writes a card (version 3.0, groups, folded
// lines, types in several spellings, a number as a tel: address).
const char kPhoneCard[] =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "PRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\n"
    "N:Okafor;Chidi;A.;Dr.;\r\n"
    "FN:Dr. Chidi A. Okafor\r\n"
    "ORG:Northwind Traders;Sales\r\n"
    "TITLE:Account Manager\r\n"
    "EMAIL;type=INTERNET;type=WORK;type=pref:chidi@example.com\r\n"
    "TEL;type=CELL;type=VOICE;type=pref:(503) 555-0111\r\n"
    "TEL;type=WORK;type=VOICE:+1 503 555 0122\r\n"
    "TEL;type=WORK;type=FAX:503.555.0133\r\n"
    "item1.ADR;type=WORK;type=pref:;;400 Market St;Portland;or;97204;United S\r\n"
    " tates\r\n"
    "item1.X-ABADR:us\r\n"
    "item2.ADR;type=HOME:;;9 Elm Rd;Salem;OR;97301;\r\n"
    "NOTE:Met at the trade fair\\, booth 12\r\n"
    "BDAY:1980-04-02\r\n"
    "END:VCARD\r\n"
    "BEGIN:VCARD\r\n"
    "VERSION:4.0\r\n"
    "FN:Mar\xC3\xAD"
    "a Garc\xC3\xAD"
    "a\r\n"
    "TEL;VALUE=uri;TYPE=\"home,voice\":tel:+1-212-555-0144\r\n"
    "TEL;TYPE=pager:tel:212-555-0155\r\n"
    "END:VCARD\r\n";

TEST_F(ContactTransfer, TakesACardOfAPhoneIntoTheRightFields) {
  ImportReport r = import_contacts(kPhoneCard, ContactFormat::kVcard);
  EXPECT_EQ(r.added, 2);
  EXPECT_TRUE(r.skipped.empty());
  EXPECT_EQ(r.notes,
            (std::vector<std::string>{"line 1 (Dr. Chidi A. Okafor): a further address left out",
                                      "line 1 (Dr. Chidi A. Okafor): NOTES cut to 30 characters"}));
  std::vector<Row> got = rows();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (Row{{"NAME", "Dr. Chidi A. Okafor"},
                         {"COMPANY", "Northwind Traders"},
                         {"ADDRESS", "400 Market St"},
                         {"CITY", "Portland"},
                         {"ST", "OR"},
                         {"ZIPCODE", "97204"},
                         {"HOMEPHONE", "503-555-0111"},  // the cell phone
                         {"WORKPHONE", "503-555-0122"},
                         {"FAXPHONE", "503-555-0133"},
                         {"PAGER", "   -   -"},
                         {"NOTES", "Met at the trade fair, booth 1"}}));
  EXPECT_EQ(got[1]["NAME"],
            "Mar\xA1"
            "a Garc\xA1"
            "a");
  EXPECT_EQ(got[1]["HOMEPHONE"], "212-555-0144");
  EXPECT_EQ(got[1]["PAGER"], "212-555-0155");
}

TEST_F(ContactTransfer, LeavesOutWhatTheTableCannotHoldAndSaysWhy) {
  ImportReport r = import_contacts(
      "name,city,notes,workphone,email\n"
      "\xC5\x81ukasz Nowak,Krak\xC3\xB3w,,,\n"
      "Ann Lee,Town,A note far longer than thirty characters,+44 20 7946 0958 9,\n"
      ",,,,x@example.com\n"
      "Bob,Town,,555-0100\x07,\n",
      ContactFormat::kCsv);
  EXPECT_EQ(r.added, 1);
  ASSERT_EQ(r.notes.size(), 3u);
  EXPECT_EQ(r.notes[0], "columns left out (no such field): email");
  EXPECT_EQ(r.notes[1],
            "line 3 (Ann Lee): number +44 20 7946 0958 9 left out (longer than 12 characters)");
  EXPECT_EQ(r.notes[2], "line 3 (Ann Lee): NOTES cut to 30 characters");
  ASSERT_EQ(r.skipped.size(), 3u);
  EXPECT_EQ(r.skipped[0],
            "line 2 (\xC5\x81ukasz Nowak): NAME holds characters the table cannot hold: \xC5\x81");
  EXPECT_EQ(r.skipped[1], "line 4: it holds no value for the table");
  EXPECT_EQ(r.skipped[2], "line 5 (Bob): WORKPHONE holds a control character");
}

TEST_F(ContactTransfer, AFileOfAnotherKindChangesNothing) {
  append({{"NAME", "Kept"}});
  struct Case {
    const char* text;
    ContactFormat format;
  } cases[] = {{"NAME,CITY\nAnn,Town\n", ContactFormat::kVcard},
               {"BEGIN:VCARD\nFN:Ann\nEND:VCARD\n", ContactFormat::kCsv},
               {"%PDF-1.5\n\x01\x02", ContactFormat::kCsv},
               {"NAME\n\"open", ContactFormat::kCsv}};
  for (const auto& c : cases) {
    ImportReport r = import_contacts(c.text, c.format);
    EXPECT_FALSE(r.error.empty()) << c.text;
    EXPECT_EQ(r.added, 0);
  }
  EXPECT_EQ(rows().size(), 1u);
}

class ContactOptions : public test::CardTest {
 protected:
  std::optional<int> run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return contacts_command(args, out, err);
  }
  std::ostringstream out, err;
  ScopedEnv drives_{"BRAXOLIN_DRIVES", "C=" + drive.path().string()};
};

TEST_F(ContactOptions, ImportsAndExportsFromTheCommandLine) {
  EXPECT_FALSE(run({"START"}));  // not ours
  drive.write("in.csv", "NAME,NOTES\r\n\"Lee, Ann\",\"two\nlines\"\r\n");
  EXPECT_EQ(run({"--import-contacts", drive.host("in.csv").string()}), 0) << err.str();
  EXPECT_EQ(out.str(), "1 contact added to CONTACT.DBF, 0 left out\n");
  EXPECT_EQ(run({"--export-contacts=" + drive.host("out.txt").string(), "--format", "vcard"}), 0);
  EXPECT_NE(drive.read("out.txt").find("FN:Lee\\, Ann\r\n"), std::string::npos);
  EXPECT_NE(drive.read("out.txt").find("NOTE:two\\nlines\r\n"), std::string::npos);
  EXPECT_EQ(rows_of("CONTACT.DBF").size(), 1u);
}

TEST_F(ContactOptions, RefusesMisuseOtherFilesAndAHeldTable) {
  ERRORBLOCK([](const ErrorRecord& r) {
    NETERR(r.oscode == 32);
    return ErrorAnswer{};
  });
  drive.write("x.txt", "NAME\nAnn\n");
  drive.write("bad.vcf", "NAME\nAnn\n");
  std::string x = drive.host("x.txt").string();
  std::string bad = drive.host("bad.vcf").string();
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"--import-contacts", x}, 2, "cannot tell the format"},
      {{"--import-contacts", x, "--format", "ldif"}, 2, "unknown format ldif"},
      {{"--import-contacts"}, 2, "needs a value"},
      {{"--import-contacts", x, "--export-contacts", x}, 2, "give one of"},
      {{"--import-contacts", x, "extra"}, 2, "unexpected argument extra"},
      {{"--export-contacts", bad}, 1, "there is no CONTACT.DBF"},
      {{"--import-contacts", bad}, 1, "is not a vCard file of contacts"},
      {{"--import-contacts", drive.host("none.csv").string()}, 1, "cannot read"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.args), c.status) << c.says;
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
  EXPECT_FALSE(drive.exists("CONTACT.DBF"));  // a failed import made none

  // Another program holds the table.
  ASSERT_TRUE(DBCREATE("CONTACT.DBF", contact_table().fields));
  DBSELECTAR(2);
  ASSERT_TRUE(DBUSEAREA(false, "CONTACT.DBF"));
  EXPECT_EQ(run({"--import-contacts", x, "--format", "csv"}), 1);
  EXPECT_NE(err.str().find("CONTACT.DBF is in use by another program"), std::string::npos);
  DBSELECTAR(2);
  DBCLOSEARE();
  EXPECT_EQ(rows_of("CONTACT.DBF").size(), 0u);
}

TEST_F(ContactOptions, TheManagersIoCommandImportsAndShowsTheNewContact) {
  drive.write("NEW.CSV", "NAME,CITY\nZoe Quinn,Salem\n");
  std::string report, shown;
  h.key('I').key(K_ENTER);  // Import from a file
  h.type("NEW.CSV").key(K_ENTER);
  h.then([&] { report = h.text(); }).key(' ');
  h.then([&] { shown = h.at(8, 20, 15); }).key('Q');
  h.run(CONMAN);
  EXPECT_NE(report.find("1 contact added, 0 left out."), std::string::npos) << report;
  EXPECT_EQ(shown, "Name: Zoe Quinn");
  EXPECT_EQ(rows_of("CONTACT.DBF").size(), 2u);  // the sample and Zoe
}

// A report longer than a box is read in a viewer, every line of it.
TEST_F(ContactOptions, ALongReportIsShownWhole) {
  std::string csv = "NAME,WORKPHONE\n";
  for (int i = 0; i < 20; ++i)
    csv += "Person " + std::to_string(i) + ",+44 20 7946 0958 " + std::to_string(i) + "\n";
  drive.write("MANY.CSV", csv);
  std::string first, last;
  h.key('I').key(K_ENTER).type("MANY.CSV").key(K_ENTER);
  h.then([&] { first = h.text(); }).key(K_CTRL_PGDN);
  h.then([&] { last = h.text(); }).key(K_ESC).key('Q');
  h.run(CONMAN);
  EXPECT_NE(first.find("20 contacts added, 0 left out."), std::string::npos) << first;
  EXPECT_NE(first.find("Esc returns"), std::string::npos) << first;
  EXPECT_NE(last.find("line 21 (Person 19): number +44 20 7946 0958 19 left out (longer than"),
            std::string::npos)
      << last;
}

// F2 in the name field opens the file picker; its choice replaces the
// offered name, whole.
TEST_F(ContactOptions, TheIoCommandTakesTheFileThePickerChose) {
  drive.write("ZZ.CSV", "NAME\nZed Picked\n");
  std::string field, report;
  h.key('I').key(K_ENTER).key(K_F2);
  h.keys({K_END, K_ENTER});  // the last file of C:\, ZZ.CSV
  h.then([&] { field = h.text(); }).key(K_ENTER);
  h.then([&] { report = h.text(); }).key(' ').key('Q');
  h.run(CONMAN);
  EXPECT_NE(field.find("C:\\ZZ.CSV "), std::string::npos) << field;
  EXPECT_EQ(field.find("CONTACTS.VCF"), std::string::npos) << field;
  EXPECT_NE(report.find("1 contact added, 0 left out."), std::string::npos) << report;
}

}  // namespace
}  // namespace bx
