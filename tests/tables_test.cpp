// The table engine: file layout, the record pointer, deleted rows, index
// orders, filters, locate, packing, exclusive use and damaged files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desk/errorsys.h"
#include "platform/hostfile.h"
#include "runtime/dbf_format.h"
#include "runtime/error.h"
#include "runtime/set.h"
#include "runtime/strings.h"
#include "runtime/tables.h"
#include "tests/full_disk.h"
#include "tests/harness.h"

namespace bx {
namespace {

const DbStruct kPeople = {{"NAME", 'C', 10, 0}, {"CITY", 'C', 8, 0}};

class Tables : public ::testing::Test {
 protected:
  void TearDown() override {
    DBCLOSEALL();
    bx::set_replace_hook(nullptr);
  }

  // A table of people appended in this order.
  void people(const std::vector<std::pair<std::string, std::string>>& rows,
              const std::string& file = "PEOPLE") {
    ASSERT_TRUE(DBCREATE(file, kPeople));
    ASSERT_TRUE(DBUSEAREA(false, file));
    for (const auto& [name, city] : rows) {
      DBAPPEND();
      FIELDPUT("NAME", name);
      FIELDPUT("CITY", city);
    }
  }

  // Names of the visible rows from the top, in the current order.
  static std::string walk() {
    std::string out;
    for (DBGOTOP(); !DBEOF(); DBSKIP()) {
      out += out.empty() ? "" : ",";
      out += TRIM(FIELDGET("NAME"));
    }
    return out;
  }

  // Names from the bottom up.
  static std::string walk_back() {
    std::string out;
    for (DBGOBOTTOM(); !DBBOF(); DBSKIP(-1)) {
      out += out.empty() ? "" : ",";
      out += TRIM(FIELDGET("NAME"));
      if (RECNO() > LASTREC()) break;
    }
    return out;
  }

  test::Harness h;
  test::TempDrive drive;
};

TEST_F(Tables, HeaderAndRecordLayoutAreByteExact) {
  const DbStruct menu = {{"MENU", 'C', 16, 0}, {"SHORT", 'C', 16, 0}, {"LONG", 'C', 46, 0},
                         {"PASS", 'C', 8, 0},  {"EXEC", 'C', 128, 0}, {"CLINE", 'C', 128, 0},
                         {"P", 'C', 1, 0}};
  const DbStruct contact = {
      {"NAME", 'C', 30, 0},      {"COMPANY", 'C', 30, 0},   {"ADDRESS", 'C', 30, 0},
      {"CITY", 'C', 30, 0},      {"ST", 'C', 2, 0},         {"ZIPCODE", 'C', 10, 0},
      {"HOMEPHONE", 'C', 12, 0}, {"WORKPHONE", 'C', 12, 0}, {"FAXPHONE", 'C', 12, 0},
      {"PAGER", 'C', 12, 0},     {"NOTES", 'C', 30, 0}};
  const DbStruct labels = {{"NAME", 'C', 30, 0}, {"ADDRESS", 'C', 30, 0}, {"CITY", 'C', 30, 0},
                           {"ST", 'C', 2, 0},    {"ZIPCODE", 'C', 10, 0}, {"COUNTRY", 'C', 30, 0}};
  struct Case {
    const char* file;
    const DbStruct* fields;
    size_t record_len;
  } cases[] = {
      {"BRAXOLIN.DEF", &menu, 344}, {"CONTACT.DBF", &contact, 211}, {"LABELS.DBF", &labels, 133}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(DBCREATE(c.file, *c.fields));
    size_t header_len = 32 + 32 * c.fields->size() + 1;
    std::string bytes = drive.read(c.file);
    ASSERT_EQ(bytes.size(), header_len + 1);
    EXPECT_EQ(bytes[0], '\x03');
    EXPECT_EQ(bytes.substr(1, 3), std::string("\x5E\x08\x0F", 3));  // 94-08-15, the virtual clock
    EXPECT_EQ(dbf::get_u32(bytes.data() + 4), 0u);
    EXPECT_EQ(dbf::get_u16(bytes.data() + 8), header_len);
    EXPECT_EQ(dbf::get_u16(bytes.data() + 10), c.record_len);
    for (size_t i = 0; i < c.fields->size(); ++i) {
      const char* d = bytes.data() + 32 + 32 * i;
      EXPECT_EQ(std::string(d), (*c.fields)[i].name);
      EXPECT_EQ(d[11], 'C');
      EXPECT_EQ(static_cast<unsigned char>(d[16]), (*c.fields)[i].len);
    }
    EXPECT_EQ(bytes[header_len - 1], '\x0D');
    EXPECT_EQ(bytes.back(), '\x1A');

    ASSERT_TRUE(DBUSEAREA(false, c.file));
    DBAPPEND();
    FIELDPUT(1, "first");
    DBAPPEND();
    DBDELETE();
    DBCLOSEARE();
    bytes = drive.read(c.file);
    ASSERT_EQ(bytes.size(), header_len + 2 * c.record_len + 1);
    EXPECT_EQ(dbf::get_u32(bytes.data() + 4), 2u);
    EXPECT_EQ(bytes.substr(header_len, 6), " first");
    EXPECT_EQ(bytes[header_len + c.record_len], '*');
    EXPECT_EQ(bytes.back(), '\x1A');
  }
}

TEST_F(Tables, PointerMovesInTheXbaseManner) {
  people({{"Ann", "Oslo"}, {"Bob", "Rome"}, {"Cy", "Bern"}});
  DBGOTOP();
  EXPECT_EQ(RECNO(), 1);
  EXPECT_FALSE(DBBOF());
  DBSKIP(-1);  // before the first row: stays there, begin flag set
  EXPECT_EQ(RECNO(), 1);
  EXPECT_TRUE(DBBOF());
  EXPECT_FALSE(DBEOF());
  DBSKIP(5);  // past the last: the phantom row
  EXPECT_EQ(RECNO(), 4);
  EXPECT_TRUE(DBEOF());
  EXPECT_EQ(FIELDGET("NAME"), std::string(10, ' '));
  DBSKIP(1);
  EXPECT_EQ(RECNO(), 4);
  DBSKIP(-1);  // back from the phantom row to the last
  EXPECT_EQ(RECNO(), 3);
  EXPECT_FALSE(DBEOF());
  DBGOTO(2);
  EXPECT_EQ(TRIM(FIELDGET("CITY")), "Rome");
  DBGOTO(9);
  EXPECT_TRUE(DBEOF());
  EXPECT_EQ(RECNO(), 4);
  EXPECT_EQ(walk_back(), "Cy,Bob,Ann");

  DBCREATE("EMPTY", kPeople);
  DBUSEAREA(false, "EMPTY");
  DBGOTOP();
  EXPECT_TRUE(DBBOF());
  EXPECT_TRUE(DBEOF());
  EXPECT_EQ(RECNO(), 1);
}

TEST_F(Tables, DeletedRowsHiddenOnlyWhileTheSwitchIsOn) {
  people({{"Ann", ""}, {"Bob", ""}, {"Cy", ""}, {"Dee", ""}});
  for (long r : {1, 3, 4}) {
    DBGOTO(r);
    DBDELETE();
    EXPECT_TRUE(DELETED());
  }
  EXPECT_EQ(walk(), "Ann,Bob,Cy,Dee");
  SET(Set::DELETED, true);
  EXPECT_EQ(walk(), "Bob");
  EXPECT_EQ(walk_back(), "Bob");
  DBGOTO(1);  // a hidden row can still be reached by number
  EXPECT_EQ(TRIM(FIELDGET("NAME")), "Ann");
  DBSKIP(-1);
  EXPECT_TRUE(DBBOF());
  EXPECT_EQ(RECNO(), 2);
  DBGOTO(2);
  DBRECALL();
  DBGOTO(3);
  DBRECALL();
  EXPECT_EQ(walk(), "Bob,Cy");
  EXPECT_EQ(LASTREC(), 4);
}

TEST_F(Tables, PackRemovesDeletedRowsAndKeepsTheIndexInStep) {
  people({{"Dee", "a"}, {"Ann", "b"}, {"Cy", "c"}, {"Bob", "d"}});
  DBCREATEIN("PEOPLE.NDX", "NAME");
  for (long r : {2, 3}) {
    DBGOTO(r);
    DBDELETE();
  }
  CMD_DBPACK();
  EXPECT_EQ(LASTREC(), 2);
  EXPECT_EQ(RECNO(), 2);  // the top in name order: Bob, now record 2
  EXPECT_EQ(walk(), "Bob,Dee");
  DBCLOSEALL();
  std::string bytes = drive.read("PEOPLE.DBF");
  EXPECT_EQ(bytes.size(), 97u + 2 * 19 + 1);
  EXPECT_EQ(bytes.find('*'), std::string::npos);
  DBUSEAREA(false, "PEOPLE");
  DBSETINDEX("PEOPLE.NDX");
  EXPECT_EQ(walk(), "Bob,Dee");
}

TEST_F(Tables, ACrashDuringPackLeavesTheOldOrTheNewFileWhole) {
  struct Case {
    const char* stage;
    const char* after;
    long count;
  } cases[] = {{"written", "Ann,Bob,Cy", 3}, {"renamed", "Ann,Cy", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    people({{"Ann", ""}, {"Bob", ""}, {"Cy", ""}});
    DBGOTO(2);
    DBDELETE();
    std::string stage = c.stage;
    bx::set_replace_hook([stage](std::string_view s, const std::string&) {
      if (s == stage) throw std::runtime_error("crash");
    });
    EXPECT_THROW(CMD_DBPACK(), std::runtime_error);
    bx::set_replace_hook(nullptr);
    DBCLOSEALL();
    ASSERT_TRUE(DBUSEAREA(false, "PEOPLE"));
    EXPECT_EQ(LASTREC(), c.count);
    EXPECT_EQ(walk(), c.after);
    DBCLOSEALL();
  }
}

TEST_F(Tables, IndexOrderEqualKeysInRecordOrderAndKeptInStep) {
  people({{"Kim", "1"}, {"al", "2"}, {"Kim", "3"}, {"Al", "4"}, {"Kim", "5"}});
  DBCREATEIN("PEOPLE.NDX", "NAME");
  auto cities = [] {
    std::string out;
    for (DBGOTOP(); !DBEOF(); DBSKIP()) out += TRIM(FIELDGET("CITY"));
    return out;
  };
  EXPECT_EQ(cities(), "41352");  // byte order: upper case before lower case
  DBAPPEND();
  FIELDPUT("NAME", "Kim");
  FIELDPUT("CITY", "6");
  EXPECT_EQ(RECNO(), 6);
  EXPECT_EQ(cities(), "413562");
  DBGOTO(1);
  FIELDPUT("NAME", "zed");  // the row moves to its new place
  EXPECT_EQ(RECNO(), 1);
  DBSKIP(-1);
  EXPECT_EQ(TRIM(FIELDGET("CITY")), "2");
  EXPECT_EQ(cities(), "435621");
  DBCLOSEARE();

  // The written index is used as it is at the next opening.
  DBUSEAREA(false, "PEOPLE");
  DBSETINDEX("PEOPLE.NDX");
  EXPECT_EQ(cities(), "435621");
}

TEST_F(Tables, StaleDamagedOrMissingIndexIsRebuilt) {
  people({{"Cy", ""}, {"Ann", ""}, {"Bob", ""}});
  DBCREATEIN("PEOPLE.NDX", "NAME");
  DBCLOSEALL();
  std::string good = drive.read("PEOPLE.NDX");

  // Stale: the table changed behind the index's back (another program).
  std::string table = drive.read("PEOPLE.DBF");
  table.replace(97 + 1, 3, "Abe");  // record 1: Cy -> Abe
  drive.write("PEOPLE.DBF", table);
  DBUSEAREA(false, "PEOPLE");
  DBSETINDEX("PEOPLE.NDX");
  EXPECT_EQ(walk(), "Abe,Ann,Bob");
  DBCLOSEALL();
  EXPECT_NE(drive.read("PEOPLE.NDX"), good);

  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {{"truncated", good.substr(0, good.size() - 3)},
               {"garbage", std::string(good.size(), 'x')},
               {"empty", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    drive.write("PEOPLE.NDX", c.bytes);
    DBUSEAREA(false, "PEOPLE");
    DBSETINDEX("PEOPLE.NDX", "NAME");
    EXPECT_EQ(walk(), "Abe,Ann,Bob");
    DBCLOSEALL();
  }
  std::remove(drive.host("PEOPLE.NDX").c_str());
  DBUSEAREA(false, "PEOPLE");
  DBSETINDEX("PEOPLE.NDX", "NAME");
  EXPECT_EQ(walk(), "Abe,Ann,Bob");
  EXPECT_TRUE(drive.exists("PEOPLE.NDX"));
  DBCLOSEALL();

  // Without a key a missing index is an open error.
  std::remove(drive.host("PEOPLE.NDX").c_str());
  DBUSEAREA(false, "PEOPLE");
  try {
    DBSETINDEX("PEOPLE.NDX");
    FAIL() << "no error";
  } catch (const RtError& e) {
    EXPECT_EQ(e.record().gencode, EG_OPEN);
    EXPECT_EQ(e.record().oscode, 2);
  }
}

TEST_F(Tables, FilterAndLocateWithContinue) {
  people({{"Smith", "Oslo"},
          {"Jones", "Rome"},
          {"Smithers", "Rome"},
          {"Ng", "Oslo"},
          {"Asmit", "Bern"}});
  auto has_smi = [] { return AT("SMI", UPPER(FIELDGET("NAME"))) > 0; };
  CMD_DBLOCATE(has_smi);
  EXPECT_TRUE(FOUND());
  EXPECT_EQ(RECNO(), 1);
  CMD_DBCONTINUE();
  EXPECT_EQ(RECNO(), 3);
  CMD_DBCONTINUE();
  EXPECT_EQ(RECNO(), 5);
  CMD_DBCONTINUE();
  EXPECT_FALSE(FOUND());
  EXPECT_TRUE(DBEOF());
  CMD_DBLOCATE([] { return false; });
  EXPECT_FALSE(FOUND());
  EXPECT_TRUE(DBEOF());

  DBSETFILTE([] { return TRIM(FIELDGET("CITY")) == "Rome"; });
  EXPECT_EQ(walk(), "Jones,Smithers");
  EXPECT_EQ(walk_back(), "Smithers,Jones");
  CMD_DBLOCATE(has_smi);
  EXPECT_EQ(RECNO(), 3);
  CMD_DBCONTINUE();
  EXPECT_FALSE(FOUND());
  int n = 0;
  DBEVAL([&] { ++n; });
  EXPECT_EQ(n, 2);
  DBCLEARFIL();
  n = 0;
  DBEVAL([&] { ++n; }, [] { return TRIM(FIELDGET("CITY")) == "Oslo"; });
  EXPECT_EQ(n, 2);
  DBGOTO(2);
  n = 0;
  DBEVAL([&] { ++n; }, {}, {}, 2);  // the next two rows from the current one
  EXPECT_EQ(n, 2);
  EXPECT_EQ(RECNO(), 4);
}

// A long search in index order looks at the records in file order after a
// while; what it finds must be what walking the index finds.
TEST_F(Tables, LocateInIndexOrderFindsWhatTheWalkFinds) {
  ASSERT_TRUE(DBCREATE("MANY", kPeople));
  ASSERT_TRUE(DBUSEAREA(false, "MANY"));
  const int n = 900;
  for (int i = 0; i < n; ++i) {
    DBAPPEND();
    // Names run against record order; every seventh row is marked deleted.
    FIELDPUT("NAME", std::string("N").append(STR(100000 - (i * 37) % n)));
    FIELDPUT("CITY", i % 5 == 0 ? "Rome" : "Oslo");
    if (i % 7 == 0) DBDELETE();
  }
  DBCREATEIN("MANY.NDX", "NAME");
  SET(Set::DELETED, true);
  auto walk_matches = [](const DbCond& cond) {
    std::vector<long> out;
    for (DBGOTOP(); !DBEOF(); DBSKIP())
      if (cond()) out.push_back(RECNO());
    return out;
  };
  auto locate_matches = [](const DbCond& cond) {
    std::vector<long> out;
    for (CMD_DBLOCATE(cond); FOUND(); CMD_DBCONTINUE()) out.push_back(RECNO());
    EXPECT_TRUE(DBEOF());
    return out;
  };
  const DbCond conds[] = {
      [] { return TRIM(FIELDGET("CITY")) == "Rome"; },          // all along
      [] { return FIELDGET("NAME") > std::string("N99600"); },  // only late in the order
      [] { return RIGHT(TRIM(FIELDGET("NAME")), 2) == "17"; },  // a few
      [] { return false; },
  };
  for (const auto& cond : conds) {
    std::vector<long> want = walk_matches(cond);
    EXPECT_EQ(locate_matches(cond), want);
    DBSETFILTE([] { return RECNO() % 2 == 0; });
    want = walk_matches(cond);
    EXPECT_EQ(locate_matches(cond), want);
    DBCLEARFIL();
  }
  // From the current row on (REST) and with the first match early.
  DBGOTOP();
  DBSKIP(500);
  long here = RECNO();
  CMD_DBLOCATE([] { return true; }, {}, -1, 0, true);
  EXPECT_EQ(RECNO(), here);
}

TEST_F(Tables, SecondExclusiveOpenerGetsSharingViolation) {
  people({{"Ann", ""}});
  DBSELECTAR(2);
  try {
    DBUSEAREA(false, "PEOPLE");
    FAIL() << "no error";
  } catch (const RtError& e) {
    EXPECT_EQ(e.record().gencode, EG_OPEN);
    EXPECT_EQ(e.record().oscode, 32);
    EXPECT_TRUE(e.record().can_default);
  }
  // The error handler settles it: the open gives false with the network
  // error flag.
  ERRORSYS();
  EXPECT_FALSE(DBUSEAREA(false, "PEOPLE", {}, true));
  EXPECT_TRUE(NETERR());
  EXPECT_FALSE(USED());
  DBSELECTAR(1);
  DBCLOSEARE();
  DBSELECTAR(2);
  EXPECT_TRUE(DBUSEAREA(false, "PEOPLE"));
  EXPECT_FALSE(NETERR());
  ERRORBLOCK(nullptr);
}

TEST_F(Tables, SharedUseWritesOnlyAloneAndSeesChangesMadeElsewhere) {
  people({});
  DBCLOSEALL();
  ERRORSYS();  // settles the sharing violation and the append lock error
  ASSERT_TRUE(DBUSEAREA(true, "PEOPLE", "A", true));
  ASSERT_TRUE(DBUSEAREA(true, "PEOPLE", "B", true));
  EXPECT_FALSE(DBUSEAREA(true, "PEOPLE", "C"));  // exclusive while shared openers are there
  EXPECT_TRUE(NETERR());
  DBSELECTAR("A");
  DBAPPEND();  // another opener is there: the append lock is refused
  EXPECT_TRUE(NETERR());
  EXPECT_EQ(LASTREC(), 0);
  DBSELECTAR("B");
  DBCLOSEARE();
  DBSELECTAR("A");
  DBAPPEND();
  EXPECT_FALSE(NETERR());
  FIELDPUT("NAME", "Ann");
  DBSELECTAR(0);
  ASSERT_TRUE(DBUSEAREA(false, "PEOPLE", "B", true, true));  // read-only
  EXPECT_EQ(walk(), "Ann");
  ERRORBLOCK([](const ErrorRecord& r) -> ErrorAnswer { throw RtError(r); });
  DBGOTOP();
  EXPECT_THROW(FIELDPUT("NAME", "Bob"), RtError);  // opened read-only
  DBSELECTAR("A");
  EXPECT_EQ(walk(), "Ann");
  DBCLOSEARE();

  // Another program changes the file in place: a shared opener sees it.
  std::string bytes = drive.read("PEOPLE.DBF");
  bytes[4] = 2;
  bytes.insert(bytes.size() - 1, " Cy        Bern    ");
  drive.write("PEOPLE.DBF", bytes);
  DBSELECTAR("B");
  EXPECT_EQ(walk(), "Ann,Cy");
  ERRORBLOCK(nullptr);
}

TEST_F(Tables, DamagedTablesAreReportedAndLeftAlone) {
  people({{"Ann", "Oslo"}, {"Bob", "Rome"}});
  DBCLOSEALL();
  const std::string good = drive.read("PEOPLE.DBF");
  auto with = [&](size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"truncated in the header", good.substr(0, 20), "too short"},
      {"truncated in a record", good.substr(0, good.size() - 6), "record count beyond"},
      {"record count beyond the file", with(4, std::string("\x09\x00", 2)), "record count beyond"},
      {"header length too small", with(8, std::string("\x10\x00", 2)), "header length"},
      {"header length past the file", with(8, std::string("\xFF\x7F", 2)), "header"},
      {"record length off", with(10, std::string("\x30\x00", 2)), "record length"},
      {"garbage", std::string(300, '\x5A'), "not a dBASE table"},
      {"empty", "", "too short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    drive.write("PEOPLE.DBF", c.bytes);
    try {
      DBUSEAREA(false, "PEOPLE");
      FAIL() << "opened";
    } catch (const RtError& e) {
      EXPECT_EQ(e.record().gencode, EG_CORRUPTION);
      EXPECT_NE(e.record().description->find(c.reason), std::string::npos)
          << *e.record().description;
      EXPECT_EQ(e.record().filename, "PEOPLE.DBF");
    }
    EXPECT_FALSE(USED());
    EXPECT_EQ(drive.read("PEOPLE.DBF"), c.bytes);
  }
}

TEST_F(Tables, AFullDiskFailsTheWriteAndLosesNothing) {
  people({{"Ann", "Oslo"}, {"Bob", "Rome"}});
  const std::string before = drive.read("PEOPLE.DBF");
  {
    test::FullDisk full(before.size());
    try {
      DBAPPEND();
      FAIL() << "no error";
    } catch (const RtError& e) {
      EXPECT_EQ(e.record().gencode, EG_WRITE);
      EXPECT_EQ(e.record().oscode, 39);
    }
  }
  EXPECT_EQ(LASTREC(), 2);
  EXPECT_EQ(walk(), "Ann,Bob");
  DBCLOSEALL();
  EXPECT_EQ(drive.read("PEOPLE.DBF"), before);
}

TEST_F(Tables, FieldValuesAndUnknownNames) {
  people({{"A name that is too long", "x"}});
  EXPECT_EQ(FIELDGET("name"), "A name tha");
  EXPECT_EQ(FIELDGET(2), "x       ");
  EXPECT_EQ(FIELDPOS("CITY"), 2);
  EXPECT_EQ(FIELDPOS("NOPE"), 0);
  try {
    FIELDGET("NOPE");
    FAIL() << "no error";
  } catch (const RtError& e) {
    EXPECT_EQ(*e.record().description, "Variable does not exist");
  }
  DBCLOSEALL();
  EXPECT_THROW(DBSKIP(), RtError);  // no table in the work area
  EXPECT_TRUE(DBEOF());
  EXPECT_EQ(RECNO(), 0);
}

}  // namespace
}  // namespace bx
