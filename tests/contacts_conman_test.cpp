// The contact manager's record screen: start and leaving, stepping through
// the records, the add, edit and delete forms and the search.
#include <gtest/gtest.h>

#include "contacts/conman.h"
#include "core/shared.h"
#include "native/mouse.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/strings.h"
#include "runtime/tables.h"
#include "tests/card_fixture.h"

namespace bx {
namespace {

const char kBlank[] = "   -   -    ";

class ContactManager : public test::CardTest {
 protected:
  void fill_contacts(const std::vector<Row>& rows) {
    fill(CONMAN, "CONTACT.DBF", rows,
         {{"HOMEPHONE", kBlank}, {"WORKPHONE", kBlank}, {"FAXPHONE", kBlank}, {"PAGER", kBlank}});
  }
  std::string shown_name() const { return TRIM(h.at(8, 26, 30)); }
  // Presses the keys one by one and notes the name shown after each.
  std::vector<std::string> names_after(std::initializer_list<int> keys) {
    std::vector<std::string> seen;
    for (int k : keys) h.key(k).then([&] { seen.push_back(shown_name()); });
    h.key('Q').run(CONMAN);
    return seen;
  }
};

TEST_F(ContactManager, FirstStartMakesTheTableWithTheSampleAndLeavesNoIndex) {
  bool index_while_running = false;
  h.then([&] { index_while_running = drive.exists("CONTACT.NAM"); }).key('Q');
  EXPECT_EQ(h.run(CONMAN).how, test::Harness::End::kReturned);

  EXPECT_TRUE(index_while_running);
  EXPECT_FALSE(drive.exists("CONTACT.NAM"));
  EXPECT_EQ(SELECT(), 1);
  EXPECT_NE(h.row(1).find("Braxolin Contact Manager v1.00"), std::string::npos);
  EXPECT_EQ(h.at(24, 5, 72),
            "Commands: Add Edit Delete Search Next(PgDn) Previous(PgUp) Call Quit I/O");
  EXPECT_EQ(h.at(8, 20, 20), "Name: Dana Whitfield");
  EXPECT_EQ(TRIM(h.row(9)).substr(20), "Company: Braxolin Author");
  EXPECT_EQ(h.at(12, 20, 20), "State: OR ZIP: 97000");
  EXPECT_EQ(h.at(13, 20, 19), std::string("Home : ") + kBlank);
  EXPECT_EQ(h.at(14, 27, 12), "503-555-0142");
  EXPECT_EQ(h.at(17, 20, 33), "Notes: The author of this program");

  // The record is 211 bytes long in the file.
  std::string file = drive.read("CONTACT.DBF");
  ASSERT_GT(file.size(), 12u);
  EXPECT_EQ(static_cast<unsigned char>(file[10]) | static_cast<unsigned char>(file[11]) << 8, 211);

  // A table that is not empty gets no second sample.
  h.key('Q').run(CONMAN);
  EXPECT_EQ(rows_of("CONTACT.DBF").size(), 1u);
}

TEST_F(ContactManager, ATableItCannotUseIsReportedAndLeftAlone) {
  ERRORBLOCK([](const ErrorRecord& r) {
    NETERR(r.gencode == EG_OPEN && r.oscode == 32);  // settled as the error handler does
    return ErrorAnswer{};
  });
  ASSERT_TRUE(DBCREATE("CONTACT.DBF", {{"NAME", 'C', 30, 0}, {"PHONE", 'C', 12, 0}}));
  std::string before = drive.read("CONTACT.DBF");
  struct Case {
    bool held_elsewhere;
    const char* message;
  } cases[] = {{false, "CONTACT.DBF has no character field COMPANY!"},
               {true, "CONTACT.DBF is in use by another program!"}};
  for (const auto& c : cases) {
    DBSELECTAR(1);
    if (c.held_elsewhere) {
      ASSERT_TRUE(DBUSEAREA(false, "CONTACT.DBF"));
    }
    std::string box;
    h.then([&] { box = h.text(); }).key(' ');
    EXPECT_EQ(h.run(CONMAN).how, test::Harness::End::kReturned);
    EXPECT_NE(box.find(c.message), std::string::npos) << box;
    EXPECT_EQ(SELECT(), 1);
    DBCLOSEALL();
  }
  EXPECT_EQ(drive.read("CONTACT.DBF"), before);
  EXPECT_FALSE(drive.exists("CONTACT.NAM"));
}

TEST_F(ContactManager, StepsThroughTheRecordsInNameOrder) {
  // Upper-case letters sort before lower-case ones.
  fill_contacts({{{"NAME", "carol"}}, {{"NAME", "Alice"}}, {{"NAME", "Bob"}}});
  std::vector<std::string> seen = names_after(
      {'N', 'n', K_PGDN, 'P', 'p', K_PGUP, K_END, K_HOME, 'x', K_END, 'P', K_PGDN, K_PGDN});
  std::vector<std::string> want = {"Bob",   "carol", "carol", "Bob", "Alice", "Alice", "carol",
                                   "Alice", "Alice", "carol", "Bob", "carol", "carol"};
  EXPECT_EQ(seen, want);
}

TEST_F(ContactManager, CommandWordsAnswerClicks) {
  fill_contacts({{{"NAME", "Alice"}}, {{"NAME", "Bob"}}});
  ASSERT_TRUE(MS_ON());
  std::vector<std::string> seen;
  uint8_t initial = 0, rest = 0;
  h.then([&] {
    initial = h.attr(24, 38);
    rest = h.attr(24, 39);
  });
  for (int col : {47, 49, 62}) h.click(24, col).then([&] { seen.push_back(shown_name()); });
  h.click(24, 72);  // Quit
  EXPECT_EQ(h.run(CONMAN).how, test::Harness::End::kReturned);
  EXPECT_EQ(seen, (std::vector<std::string>{"Bob", "Alice", "Alice"}));
  EXPECT_NE(initial, rest);  // the hot letter stands out
}

TEST_F(ContactManager, DeleteAsksAndOnlyYRemoves) {
  struct Case {
    int answer;
    size_t left;
    const char* shown;  // after the answer
  } cases[] = {{'Y', 1, "Alice"}, {'y', 1, "Alice"}, {'n', 2, "Bob"}, {K_ESC, 2, "Bob"}};
  for (const auto& c : cases) {
    fill_contacts({{{"NAME", "Alice"}}, {{"NAME", "Bob"}}});
    std::string question;
    h.key('N').key('D').then([&] { question = TRIM(h.row(12)); });
    h.key(c.answer).then([&] { EXPECT_EQ(shown_name(), c.shown) << c.answer; });
    h.key('Q').run(CONMAN);
    EXPECT_NE(question.find("Press Y to delete record, any key to cancel ..."), std::string::npos);
    EXPECT_EQ(rows_of("CONTACT.DBF").size(), c.left) << c.answer;
  }
}

TEST_F(ContactManager, DeletingTheOnlyRecordLeavesAnEmptyTable) {
  fill_contacts({{{"NAME", "Solo"}, {"WORKPHONE", "404-555-0199"}}});
  std::vector<std::string> boxes;
  auto note = [&] { boxes.push_back(h.at(8, 20, 40) + h.at(14, 20, 20)); };
  h.keys({'D', 'Y'}).then(note);
  // Nothing to step to or delete; an edit left with Esc or with every
  // field empty stores nothing.
  h.keys({'N', 'P', K_HOME, K_END, 'D', 'E'}).type("Ghost").key(K_ESC);
  h.keys({'E', K_F10}).then(note);
  h.key('Q').run(CONMAN);
  std::string empty = "Name: " + std::string(34, ' ') + "Work : " + std::string(13, ' ');
  EXPECT_EQ(boxes, (std::vector<std::string>{empty, empty}));
  EXPECT_TRUE(rows_of("CONTACT.DBF").empty());

  // The next start finds the table empty and adds the sample again.
  h.key('Q').run(CONMAN);
  std::vector<Row> rows = rows_of("CONTACT.DBF");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["COMPANY"], "Braxolin Author");
}

TEST_F(ContactManager, EditOnAnEmptyTableAddsWhatWasEntered) {
  fill_contacts({{{"NAME", "Solo"}}});
  h.keys({'D', 'Y'});
  h.key('E').type("Newcomer").key(K_F10).then([&] { EXPECT_EQ(shown_name(), "Newcomer"); });
  h.key('Q').run(CONMAN);
  std::vector<Row> rows = rows_of("CONTACT.DBF");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["NAME"], "Newcomer");
  EXPECT_EQ(rows[0]["PAGER"], TRIM(kBlank));
}

TEST_F(ContactManager, AddStoresTheFormAndEscStoresNothing) {
  fill_contacts({{{"NAME", "Bob"}}});
  // Full fields move on by themselves: state, then the home number.
  h.key('A').type("Zed Zulu").keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER}).type("or");
  h.type("97001").key(K_ENTER).type("4045550199").key(K_F10);
  h.then([&] { EXPECT_EQ(shown_name(), "Zed Zulu"); });
  h.key('A').type("Nobody").key(K_ESC);
  h.keys({'A', K_F10}).then([&] { EXPECT_EQ(shown_name(), ""); });  // an empty record
  h.key('Q').run(CONMAN);

  std::vector<Row> rows = rows_of("CONTACT.DBF");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1]["NAME"], "Zed Zulu");
  EXPECT_EQ(rows[1]["ST"], "OR");
  EXPECT_EQ(rows[1]["ZIPCODE"], "97001");
  EXPECT_EQ(rows[1]["HOMEPHONE"], "404-555-0199");
  EXPECT_EQ(rows[1]["WORKPHONE"], TRIM(kBlank));
  EXPECT_EQ(rows[2]["NAME"], "");
  EXPECT_EQ(rows[2]["FAXPHONE"], TRIM(kBlank));
}

// A table made by another program may hold the fields in another order,
// and more of them: the form still reads and writes each field by its name.
TEST_F(ContactManager, FormFollowsTheFieldNamesOfATableInAnotherOrder) {
  DbStruct fields = {{"ID", 'C', 4, 0},        {"NOTES", 'C', 30, 0},     {"PAGER", 'C', 12, 0},
                     {"FAXPHONE", 'C', 12, 0}, {"WORKPHONE", 'C', 12, 0}, {"HOMEPHONE", 'C', 12, 0},
                     {"ZIPCODE", 'C', 10, 0},  {"ST", 'C', 2, 0},         {"CITY", 'C', 30, 0},
                     {"ADDRESS", 'C', 30, 0},  {"COMPANY", 'C', 30, 0},   {"NAME", 'C', 30, 0}};
  ASSERT_TRUE(DBCREATE("CONTACT.DBF", fields));
  fill_contacts({{{"ID", "7"}, {"NAME", "Bob"}, {"NOTES", "old note"}}});
  h.key('E').then([&] { EXPECT_EQ(h.at(8, 26, 3), "Bob"); });
  h.key(K_END).type("by").key(K_F10);
  h.key('A').type("Zed").key(K_F10);
  h.key('Q').run(CONMAN);

  std::vector<Row> rows = rows_of("CONTACT.DBF");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]["ID"], "7");
  EXPECT_EQ(rows[0]["NAME"], "Bobby");
  EXPECT_EQ(rows[0]["NOTES"], "old note");
  EXPECT_EQ(rows[1]["NAME"], "Zed");
  EXPECT_EQ(rows[1]["NOTES"], "");
  EXPECT_EQ(rows[1]["PAGER"], TRIM(kBlank));
}

TEST_F(ContactManager, TheFormCoversTheRecordBox) {
  fill_contacts({{{"NAME", "Bob"}, {"NOTES", "old note"}}});
  h.key('E').then([&] {
    EXPECT_EQ(h.at(8, 20, 9), "Name: Bob");
    EXPECT_EQ(h.at(12, 20, 16), "State:    ZIP:  ");
    EXPECT_EQ(h.at(16, 20, 19), std::string("Pager: ") + kBlank);
    EXPECT_EQ(h.at(24, 15, 62),
              std::string(14, ' ') + "F10 accept, ESCAPE abort" + std::string(24, ' '));
    EXPECT_NE(h.attr(8, 26), h.attr(8, 20));  // the field in its own colour
  });
  h.key(K_ESC).key('Q').run(CONMAN);
}

TEST_F(ContactManager, EditStoresBackAndTheRecordMovesInNameOrder) {
  fill_contacts({{{"NAME", "Alice"}}, {{"NAME", "Bob"}}, {{"NAME", "Carl"}}});
  std::vector<std::string> seen;
  auto note = [&] { seen.push_back(shown_name()); };
  h.key('E').key(K_CTRL_Y).type("Zoe").key(K_F10).then(note);
  h.key('P').then(note);
  h.key('E').key(K_END).type(" Jr").key(K_ESC).then(note);  // dropped
  h.key('Q').run(CONMAN);
  EXPECT_EQ(seen, (std::vector<std::string>{"Zoe", "Carl", "Carl"}));
  std::vector<Row> rows = rows_of("CONTACT.DBF");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["NAME"], "Zoe");
  EXPECT_EQ(rows[2]["NAME"], "Carl");
}

TEST_F(ContactManager, SearchFindsNameNotesAndCompanyAndContinues) {
  fill_contacts({{{"NAME", "smith, john"}},
                 {{"NAME", "Jones"}, {"NOTES", "met at the SmithSonian"}},
                 {{"NAME", "Adams"}},
                 {{"NAME", "Brown"}, {"COMPANY", "Blacksmith Ltd"}},
                 {{"NAME", "Young"}}});
  std::vector<std::string> seen;
  auto note = [&] { seen.push_back(shown_name()); };
  std::string typed;
  std::vector<std::string> not_found;
  auto box = [&] { not_found.push_back(TRIM(h.row(12))); };

  h.key('S').type("smi").then([&] { typed = h.at(13, 25, 5); }).key(K_ENTER).then(note);
  for (int i = 0; i < 2; ++i) h.keys({'S', K_ENTER}).then(note);    // the same text goes on
  h.keys({'S', K_ENTER}).then(box).key(' ').then(note);             // past the last match
  h.key('N').key('S').type("JON").key(K_ENTER).then(note);          // a new text starts at the top
  h.keys({'S', K_ESC}).then(note);                                  // Esc leaves the pointer
  h.key('S').type(" ").key(K_ENTER).then(box).key(' ').then(note);  // an empty text
  h.key('Q').run(CONMAN);

  EXPECT_EQ(typed, "SMI  ");
  EXPECT_EQ(seen, (std::vector<std::string>{"Brown", "Jones", "smith, john", "Adams", "Jones",
                                            "Jones", "Adams"}));
  ASSERT_EQ(not_found.size(), 2u);
  for (const auto& b : not_found)
    EXPECT_NE(b.find("String not found! Press any key ..."), std::string::npos);
}

TEST_F(ContactManager, SearchOffersTheLastTextAndTheFirstKeyReplacesIt) {
  fill_contacts({{{"NAME", "Anna"}}, {{"NAME", "Hanna"}}, {{"NAME", "Otto"}}});
  std::vector<std::string> offered;
  h.key('S').type("nna").key(K_ENTER);
  h.key('S').then([&] { offered.push_back(h.at(13, 25, 4)); }).type("tt").key(K_ENTER);
  h.then([&] { offered.push_back(shown_name()); });
  h.key('Q').run(CONMAN);
  EXPECT_EQ(offered, (std::vector<std::string>{"NNA ", "Otto"}));
}

}  // namespace
}  // namespace bx
