// The label manager: its record screen and commands, and the labels it
// prints on the printer (a file here) for each label type.
#include <gtest/gtest.h>

#include "contacts/conman.h"
#include "contacts/lab.h"
#include "core/shared.h"
#include "desk/errorsys.h"
#include "runtime/errout.h"
#include "runtime/keyboard.h"
#include "runtime/strings.h"
#include "tests/card_fixture.h"
#include "tests/full_disk.h"
#include "tests/pty.h"

namespace bx {
namespace {

class LabelManager : public test::CardTest {
 protected:
  std::string shown_name() const { return TRIM(h.at(11, 24, 30)); }

  // Prints the labels of the rows with the label type picked by the keys
  // (keys_after_pick come while printing: one is read before each record).
  std::string print(const std::vector<Row>& rows, int type,
                    std::initializer_list<int> keys_after_pick = {}) {
    fill(LAB, "LABELS.DBF", rows);
    h.key('L');
    for (int i = 1; i < type; ++i) h.key(K_DOWN);
    h.key(K_ENTER).keys(keys_after_pick);
    // A check point: the printing's key reads do not reach it.
    h.then([&] { EXPECT_FALSE(drive.exists("LABEL.LBL")); }).key('Q').run(LAB);
    std::string out = drive.read("PRN.OUT");
    drive.write("PRN.OUT", "");
    return out;
  }

  static Row label(const char* name, const char* address, const char* city, const char* st,
                   const char* zip, const char* country) {
    return {{"NAME", name}, {"ADDRESS", address}, {"CITY", city},
            {"ST", st},     {"ZIPCODE", zip},     {"COUNTRY", country}};
  }

  ScopedEnv prn{"BRAXOLIN_PRN", drive.host("PRN.OUT").c_str()};
};

// Lines as printed: each ends in CR LF.
std::string lines(std::initializer_list<std::string> ls) {
  std::string out;
  for (const auto& l : ls) out += l + "\r\n";
  return out;
}

TEST_F(LabelManager, FirstStartMakesTheTableWithTheSampleAndLeavesNoIndex) {
  bool index_while_running = false;
  h.then([&] { index_while_running = drive.exists("LABELS.NTX"); }).key('Q').run(LAB);
  EXPECT_TRUE(index_while_running);
  EXPECT_FALSE(drive.exists("LABELS.NTX"));
  EXPECT_EQ(SELECT(), 1);
  EXPECT_NE(h.row(1).find("Braxolin Label Manager v1.00"), std::string::npos);
  EXPECT_EQ(h.at(24, 3, 70),
            "Commands: Add Edit Delete Search Next(PgDn) Previous(PgUp) Labels Quit");
  std::vector<std::string> box;
  for (int r = 11; r <= 15; ++r) box.push_back(TRIM(h.at(r, 24, 36)));
  EXPECT_EQ(box, (std::vector<std::string>{"Dana Whitfield", "1200 Harbor Lane, Suite 4", "Bayport",
                                           "OR 97000", "U.S.A."}));
  std::string file = drive.read("LABELS.DBF");
  ASSERT_GT(file.size(), 12u);
  EXPECT_EQ(static_cast<unsigned char>(file[10]) | static_cast<unsigned char>(file[11]) << 8, 133);
}

TEST_F(LabelManager, StepsInZipOrderAndHomeAndEndDoNothing) {
  fill(LAB, "LABELS.DBF",
       {label("Zoe", "", "", "", "30301", ""), label("Amy", "", "", "", "10001", ""),
        label("Kim", "", "", "", "20201", "")});
  std::vector<std::string> seen;
  for (int k : std::initializer_list<int>{'N', K_END, K_HOME, 'N', 'N', 'p', K_PGUP, K_PGUP})
    h.key(k).then([&] { seen.push_back(shown_name()); });
  h.key('Q').run(LAB);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Kim", "Kim", "Kim", "Zoe", "Zoe", "Kim", "Amy", "Amy"}));
}

TEST_F(LabelManager, AddEditAndDelete) {
  fill(LAB, "LABELS.DBF", {label("Amy", "", "", "", "10001", "")});
  std::vector<std::string> seen;
  auto note = [&] { seen.push_back(shown_name() + "|" + ALLTRIM(h.at(14, 24, 13))); };
  h.key('A').then([&] {
    EXPECT_EQ(h.at(24, 13, 69),
              std::string(16, ' ') + "F10 accept, ESCAPE abort" + std::string(29, ' '));
  });
  h.type("Bea").keys({K_ENTER, K_ENTER, K_ENTER}).type("ny").type("05001").key(K_F10).then(note);
  h.key('E').key(K_CTRL_Y).type("Bee").key(K_ESC).then(note);  // dropped
  h.key('E').key(K_CTRL_Y).type("Cy").key(K_F10).then(note);
  h.keys({'D', 'y'}).then(note);  // back to the first record
  h.key('Q').run(LAB);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"Bea|NY 05001", "Bea|NY 05001", "Cy|NY 05001", "Amy|10001"}));
  std::vector<Row> rows = rows_of("LABELS.DBF");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["NAME"], "Amy");
}

TEST_F(LabelManager, SearchLooksAtTheNameOnlyAndContinues) {
  fill(LAB, "LABELS.DBF",
       {label("Ann Smith", "", "", "", "1", ""), label("Bob", "", "Smithville", "", "2", ""),
        label("Carl Smithers", "", "", "", "3", ""), label("dave SMITH", "", "", "", "4", "")});
  std::vector<std::string> seen;
  auto note = [&] { seen.push_back(shown_name()); };
  std::string offered, none;
  h.key('S').type("smith").key(K_ENTER).then(note);
  h.key('S').then([&] { offered = h.at(13, 25, 6); }).key(K_ENTER).then(note);
  h.keys({'S', K_ENTER}).then(note);
  h.keys({'S', K_ENTER}).then([&] { none = ALLTRIM(h.row(12)); }).key(' ').then(note);
  h.keys({'S', K_CTRL_Y}).type("bo").key(K_ENTER).then(note);
  h.key('Q').run(LAB);
  EXPECT_EQ(offered, "SMITH ");  // the old text stays to be edited
  EXPECT_EQ(none, "String not found! Press any key ...");
  EXPECT_EQ(seen, (std::vector<std::string>{"Ann Smith", "Carl Smithers", "dave SMITH", "Ann Smith",
                                            "Bob"}));
}

TEST_F(LabelManager, OneAcrossMovesBlankLinesToTheBottom) {
  std::string out = print({label("Ann Lee", "", "Bayport", "OR", "97001", "U.S.A."),
                           label("Bo Berg", "1 Main St", "Oslo", "", "", "Norway")},
                          1);
  // ZIP order: the empty ZIP first; its state line is all blank and goes.
  EXPECT_EQ(out, lines({"Bo Berg", "1 Main St", "Oslo", "Norway", "", "",  //
                        "Ann Lee", "Bayport", "OR 97001", "U.S.A.", "", ""}));
}

TEST_F(LabelManager, TwoAcrossPutsTheSecondLabelAtColumn38) {
  std::string out = print({label("Amy", "1 A St", "Aton", "AL", "10001", "USA"),
                           label("Bea", "2 B St", "Bton", "", "", "USA"),
                           label("Cy", "3 C St", "Cton", "CA", "30003", "USA")},
                          2);
  auto two = [](const std::string& a, const std::string& b) { return PADR(a, 37) + b; };
  EXPECT_EQ(out, lines({two("Bea", "Amy"), two("2 B St", "1 A St"), two("Bton", "Aton"),
                        two("USA", "AL 10001"), PADR("", 37) + "USA", "",  //
                        PADR("Cy", 37), PADR("3 C St", 37), PADR("Cton", 37), PADR("CA 30003", 37),
                        PADR("USA", 37)}));
}

TEST_F(LabelManager, ThreeAcrossCutsTo25AndLeavesTheLastRowUntrimmed) {
  std::vector<Row> rows;
  for (int i = 1; i <= 5; ++i) {
    std::string n = std::to_string(i);
    rows.push_back(label(("Name " + n).c_str(), ("Street " + n).c_str(), "City", "NY",
                         ("1000" + n).c_str(), "USA"));
  }
  rows[0]["NAME"] = "Bartholomew Featherstonehaugh";
  std::string out = print(rows, 3);
  auto row = [](std::initializer_list<std::string> cells, bool trim) {
    std::string line;
    for (const auto& c : cells) line += PADR(c, 27);
    return trim ? RTRIM(line) : line;
  };
  EXPECT_EQ(out, lines({row({"Bartholomew Featherstoneh", "Name 2", "Name 3"}, true),
                        row({"Street 1", "Street 2", "Street 3"}, true),
                        row({"City", "City", "City"}, true),
                        row({"NY 10001", "NY 10002", "NY 10003"}, true),
                        row({"USA", "USA", "USA"}, true), "",  //
                        row({"Name 4", "Name 5"}, false), row({"Street 4", "Street 5"}, false),
                        row({"City", "City"}, false), row({"NY 10004", "NY 10005"}, false),
                        row({"USA", "USA"}, false)}));
}

TEST_F(LabelManager, EscStopsThePrintingAndThePartRowIsPrinted) {
  std::vector<Row> rows;
  for (int i = 1; i <= 5; ++i)
    rows.push_back(label("N", "", "", "", std::to_string(i).c_str(), ""));
  // Two other keys are read and ignored, then Esc before the third record.
  std::string out = print(rows, 3, {'x', K_ENTER, K_ESC});
  std::string line = PADR("N", 27) + PADR("N", 27);
  std::string blank(54, ' ');
  // An empty state gives "   1": the state's two blanks, one blank, the ZIP.
  EXPECT_EQ(out, lines({line, PADR("   1", 27) + PADR("   2", 27), blank, blank, blank}));
}

TEST_F(LabelManager, NothingIsPrintedWithoutAPrinterOrAType) {
  fill(LAB, "LABELS.DBF", {label("Amy", "", "", "", "1", "")});
  std::string box, top;
  {
    ScopedEnv off("BRAXOLIN_PRN", "/nonexistent/folder/prn");
    h.keys({'L', K_ENTER}).then([&] {
      box = ALLTRIM(h.row(12));
      top = TRIM(h.row(1));
    });
    h.key(' ').then([&] { EXPECT_EQ(shown_name(), "Amy"); }).key('Q').run(LAB);
  }
  EXPECT_EQ(box, "Printer is not ready!");
  EXPECT_EQ(top, "");  // over a cleared screen
  EXPECT_FALSE(drive.exists("LABEL.LBL"));

  std::string picker;
  h.key('L').then([&] { picker = h.at(17, 32, 18); }).key(K_ESC);
  h.then([&] { EXPECT_EQ(shown_name(), "Amy"); }).key('Q').run(LAB);
  EXPECT_EQ(picker, "Select label type:");
  EXPECT_FALSE(drive.exists("PRN.OUT"));
}

// A table another program damaged, or a file that is no table, is named
// with its damage in a box; the manager returns to the menu and leaves the
// file as it was (the contact manager shares this with the label manager).
TEST_F(LabelManager, ADamagedTableIsNamedAndTheRunGoesOn) {
  h.key('Q').run(LAB);
  const std::string good = drive.read("LABELS.DBF");
  std::string no_end_mark = good;
  no_end_mark[no_end_mark.find('\r', 32)] = 'A';
  std::string unknown_type = good;
  unknown_type[32 + 11] = 'X';
  struct Case {
    const char* file;
    void (*manager)();
    std::string bytes;
    const char* damage;
  } cases[] = {
      {"LABELS.DBF", LAB, good.substr(0, good.size() - 40),
       "Damaged table (record count beyond the end of the file)"},
      {"LABELS.DBF", LAB, no_end_mark, "Damaged table (the field list has no end mark)"},
      {"LABELS.DBF", LAB, unknown_type, "Damaged table (a field of unknown type)"},
      {"LABELS.DBF", LAB, "NAME,ADDRESS,CITY,ST,ZIPCODE,COUNTRY\r\nAmy,,,,97000,\r\n",
       "Damaged table (not a dBASE table (unknown version byte))"},
      {"CONTACT.DBF", CONMAN, "", "Damaged table (the file is too short for a table)"},
  };
  ERRORSYS();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    drive.write(c.file, c.bytes);
    std::string box;
    h.then([&] { box = h.text(); }).key(' ');
    EXPECT_EQ(h.run(c.manager).how, test::Harness::End::kReturned);
    EXPECT_NE(box.find(std::string(c.file) + " cannot be used:"), std::string::npos) << box;
    EXPECT_NE(box.find(c.damage), std::string::npos) << box;
    EXPECT_EQ(SELECT(), 1);
    EXPECT_EQ(drive.read(c.file), c.bytes);
    EXPECT_FALSE(drive.exists("BRAXOLIN.ERR"));
  }
}

// A printer that fails ends the run through the error handler; the label
// definition, which exists only while labels print, goes with it.
TEST_F(LabelManager, APrinterFailureLeavesNoDefinitionBehind) {
  fill(LAB, "LABELS.DBF", {label("Amy", "", "", "", "1", "")});
  ERRORSYS();
  ScopedEnv failing("BRAXOLIN_PRN", "|/bin/false");
  std::string alert;
  h.keys({'L', K_ENTER}).then([&] { alert = h.text(); });
  h.key(K_ENTER);
  EXPECT_EQ(h.run(LAB).how, test::Harness::End::kExit);
  EXPECT_NE(alert.find("An error has occured!"), std::string::npos) << alert;
  EXPECT_NE(take_held_errout().find("ERROR! See log file BRAXOLIN.ERR!"), std::string::npos);
  EXPECT_FALSE(drive.exists("LABEL.LBL"));
}

// A disk too full for the definition file: the user is told, nothing is
// printed and no part of the file is left behind.
TEST_F(LabelManager, ADefinitionThatCannotBeWrittenPrintsNothingAndIsNotLeftBehind) {
  fill(LAB, "LABELS.DBF", {label("Amy", "", "", "", "1", "")});
  std::string box;
  {
    test::FullDisk full(512);
    h.keys({'L', K_ENTER}).then([&] { box = ALLTRIM(h.row(12)); });
    h.key(' ').key('Q').run(LAB);
  }
  EXPECT_EQ(box, "Error creating label def. file!");
  EXPECT_FALSE(drive.exists("LABEL.LBL"));
  EXPECT_FALSE(drive.exists("PRN.OUT"));
}

}  // namespace
}  // namespace bx
