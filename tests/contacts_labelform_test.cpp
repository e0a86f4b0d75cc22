// Label definition files and the label printer on their own: the bytes of
// the three label types, the content expressions, damaged definitions and
// the echo of the printed labels on the screen.
#include <gtest/gtest.h>

#include <filesystem>

#include "contacts/lab.h"
#include "contacts/labeldef.h"
#include "contacts/labelexpr.h"
#include "contacts/labelform.h"
#include "runtime/dbf_format.h"
#include "runtime/error.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"
#include "tests/card_fixture.h"
#include "tests/pty.h"

namespace bx {
namespace {

int le16(const std::string& b, size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

TEST(LabelDefinition, TheThreeTypesByteForByte) {
  test::Harness h;
  test::TempDrive drive;
  struct Case {
    int across, width, spaces;
  } cases[] = {{1, 35, 0}, {2, 35, 2}, {3, 25, 2}};
  const char* content[] = {"NAME", "ADDRESS", "CITY", "ST+\" \"+ZIPCODE", "COUNTRY"};
  for (const auto& c : cases) {
    ASSERT_TRUE(write_label_definition("LABEL.LBL", c.across));
    std::string b = drive.read("LABEL.LBL");
    ASSERT_EQ(b.size(), 1034u);
    EXPECT_EQ(b[0], 2);
    EXPECT_EQ(b.substr(1, 60), std::string(60, ' '));
    EXPECT_EQ(le16(b, 61), 5);
    EXPECT_EQ(le16(b, 63), c.width);
    EXPECT_EQ(le16(b, 65), 0);
    EXPECT_EQ(le16(b, 67), 1);
    EXPECT_EQ(le16(b, 69), c.spaces);
    EXPECT_EQ(le16(b, 71), c.across);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(b.substr(73 + 60 * static_cast<size_t>(i), 60), PADR(i < 5 ? content[i] : "", 60))
          << c.across << " line " << i + 1;
    EXPECT_EQ(b[1033], 2);
    EXPECT_EQ(b, label_definition(c.across));
  }
}

TEST(LabelDefinition, DamagedFilesAreRefused) {
  std::string good = label_definition(2);
  ASSERT_TRUE(parse_label_definition(good).has_value());
  EXPECT_EQ(parse_label_definition(good)->across, 2);
  auto with = [&](size_t at, char v) {
    std::string b = good;
    b[at] = v;
    return b;
  };
  const std::string cases[] = {
      good.substr(0, 1033), good + " ", with(0, 3), with(1033, 0), with(61, 0),  // height 0
      with(61, 17),  // height beyond the 16 lines
      with(63, 0),   // width 0
      with(72, 1),   // 257 across
  };
  for (const auto& b : cases) EXPECT_FALSE(parse_label_definition(b).has_value());
}

class LabelPrinter : public test::CardTest {
 protected:
  void SetUp() override {
    fill(LAB, "LABELS.DBF",
         {{{"NAME", "Ann"}, {"CITY", "Bayport"}, {"ST", "OR"}, {"ZIPCODE", "97001"}},
          {{"NAME", "Bob"}, {"CITY", "Oslo"}, {"ZIPCODE", "0150"}}});
    DBSELECTAR(2);
    ASSERT_TRUE(DBUSEAREA(false, "LABELS.DBF"));
    DBCREATEIN("LABELS.NTX", "ZIPCODE");
    ERRORBLOCK([this](const ErrorRecord& r) {
      errors.push_back(r);
      return ErrorAnswer{};
    });
  }
  // A one-across definition with just these content lines.
  void define(const std::vector<std::string>& content) {
    std::string b = label_definition(1);
    for (size_t i = 0; i < 16; ++i)
      b.replace(73 + 60 * i, 60, PADR(i < content.size() ? content[i] : "", 60));
    drive.write("TEST.LBL", b);
  }
  bool print() {
    return LABEL_FORM("TEST.LBL", [] { return true; });
  }

  std::vector<ErrorRecord> errors;
  ScopedEnv prn{"BRAXOLIN_PRN", drive.host("PRN.OUT").c_str()};
};

TEST_F(LabelPrinter, ExpressionsOfNamesLiteralsAndPlus) {
  define({"'To: '+NAME", "  city  +  [, ]+ \"x\"", "", "ZIPCODE+ST"});
  ASSERT_TRUE(print());
  std::string ann_zip = PADR("97001", 10) + "OR";
  EXPECT_EQ(drive.read("PRN.OUT"),
            "To: Bob\r\n" + PADR("Oslo", 30) + ", x\r\n0150\r\n\r\n\r\n\r\n" +  //
                "To: Ann\r\n" + PADR("Bayport", 30) + ", x\r\n" + ann_zip + "\r\n\r\n\r\n\r\n");
  EXPECT_TRUE(errors.empty());
}

// A table in another code page: its fields are converted as they are
// read, and a field that several lines name, alone and in a sum, prints
// the same in each.
TEST_F(LabelPrinter, FieldOfAnotherCodePageOnSeveralLines) {
  std::vector<dbf::Field> fields = {{"NAME", 'C', 30, 0, 0}};
  std::string file = dbf::build_header(fields, 1, 2024, 5, 1);
  file[29] = '\x57';  // Windows 1252
  file += " " +
          PADR(
              "Zo\xEB M\xFCller-L\xFC"
              "denscheidt",
              30) +
          "\x1A";
  drive.write("FOREIGN.DBF", file);
  DBCLOSEALL();
  DBSELECTAR(2);
  ASSERT_TRUE(DBUSEAREA(false, "FOREIGN.DBF"));
  define({"NAME", "NAME+' x'", "NAME"});
  ASSERT_TRUE(print());
  const std::string name =
      "Zo\x89 M\x81ller-L\x81"
      "denscheidt";
  EXPECT_EQ(drive.read("PRN.OUT"),
            name + "\r\n" + PADR(name, 30) + " x\r\n" + name + "\r\n\r\n\r\n\r\n");
  EXPECT_TRUE(errors.empty());
}

TEST_F(LabelPrinter, EchoesOnTheScreenFromTheCursor) {
  define({"NAME", "CITY"});
  SCROLL();
  SETPOS(23, 0);
  ASSERT_TRUE(print());
  // Twelve lines from row 23 scroll the screen up by eleven.
  std::vector<std::string> rows;
  for (int r = 11; r <= 24; ++r) rows.push_back(TRIM(h.row(r)));
  EXPECT_EQ(rows, (std::vector<std::string>{"", "Bob", "Oslo", "", "", "", "", "Ann", "Bayport", "",
                                            "", "", "", ""}));
}

TEST_F(LabelPrinter, EchoWrapsLongLinesAndScrollsPastAWholeScreen) {
  // A left margin of 78: "Bob" goes over the right edge.
  std::string b = label_definition(1);
  b[65] = 78;
  for (size_t i = 0; i < 16; ++i) b.replace(73 + 60 * i, 60, PADR(i == 0 ? "NAME" : "", 60));
  drive.write("TEST.LBL", b);
  SCROLL();
  SETPOS(0, 0);
  ASSERT_TRUE(print());
  // Each label: its name in two rows, four empty lines and one between.
  EXPECT_EQ(h.row(0), std::string(78, ' ') + "Bo");
  EXPECT_EQ(h.row(1), "b" + std::string(79, ' '));
  EXPECT_EQ(h.row(7), std::string(78, ' ') + "An");
  EXPECT_EQ(h.row(8), "n" + std::string(79, ' '));
  EXPECT_EQ(ROW(), 14);
  EXPECT_EQ(COL(), 0);

  // Twenty-five labels of seven rows scroll the screen many times over.
  for (int i = 0; i < 25; ++i) print();
  EXPECT_EQ(ROW(), MAXROW());
  EXPECT_EQ(h.row(MAXROW()), std::string(80, ' '));
  EXPECT_EQ(h.row(MAXROW() - 7), std::string(78, ' ') + "An");
  EXPECT_EQ(h.row(MAXROW() - 6), "n" + std::string(79, ' '));
}

// The echo of long printouts, which the printer puts on the screen in
// batches, against a console that writes each printed line character by
// character: the same screen and cursor from any start, with lines that
// wrap and printouts of many screens.
TEST_F(LabelPrinter, EchoIsTheScreenOfAConsoleWritingEachLine) {
  struct Case {
    int margin;
    int row, col;  // the cursor at the start
    int records;
  } cases[] = {
      {0, 0, 0, 2}, {0, 24, 70, 60}, {78, 5, 40, 3}, {70, 3, 79, 40}, {20, 12, 10, 300},
  };
  for (const Case& c : cases) {
    DBCLOSEALL();
    std::vector<Row> rows;
    for (int i = 0; i < c.records; ++i)
      rows.push_back({{"NAME", "Name " + std::to_string(i)}, {"CITY", i % 3 ? "Oslo" : ""}});
    fill(LAB, "LABELS.DBF", rows);
    DBSELECTAR(2);
    ASSERT_TRUE(DBUSEAREA(false, "LABELS.DBF"));
    std::string b = label_definition(1);
    b[65] = static_cast<char>(c.margin);
    for (size_t i = 0; i < 16; ++i)
      b.replace(73 + 60 * i, 60, PADR(i == 0 ? "NAME" : i == 1 ? "CITY" : "", 60));
    drive.write("TEST.LBL", b);
    std::filesystem::remove(drive.host("PRN.OUT"));
    SCROLL();
    for (int r = 0; r <= MAXROW(); ++r) DISPOUTAT(r, 0, "row " + std::to_string(r));
    SETPOS(c.row, c.col);
    ASSERT_TRUE(print());

    std::vector<std::string> screen;
    for (int r = 0; r <= MAXROW(); ++r) screen.push_back(PADR("row " + std::to_string(r), 80));
    int row = c.row, col = c.col;
    auto next_row = [&] {
      if (row < MAXROW()) return ++row, void();
      screen.erase(screen.begin());
      screen.push_back(std::string(80, ' '));
    };
    std::string out = drive.read("PRN.OUT");
    for (size_t at = 0; at < out.size();) {
      size_t end = out.find("\r\n", at);
      for (char ch : out.substr(at, end - at)) {
        if (col > MAXCOL()) {
          col = 0;
          next_row();
        }
        screen[static_cast<size_t>(row)][static_cast<size_t>(col++)] = ch;
      }
      col = 0;
      next_row();
      at = end + 2;
    }
    for (int r = 0; r <= MAXROW(); ++r)
      EXPECT_EQ(h.row(r), screen[static_cast<size_t>(r)]) << c.records << " records, row " << r;
    EXPECT_EQ(ROW(), row) << c.records;
    EXPECT_EQ(COL(), 0) << c.records;
  }
}

TEST_F(LabelPrinter, DamagedOrMissingDefinitionsAndUnknownNames) {
  struct Case {
    std::vector<std::string> content;  // empty: no file
    int gencode;
    const char* operation;
  } cases[] = {
      {{}, EG_OPEN, "LABEL FORM"},
      {{"NAME+"}, EG_CORRUPTION, "LABEL FORM"},
      {{"'open"}, EG_CORRUPTION, "LABEL FORM"},
      {{"TRIM(NAME)"}, EG_CORRUPTION, "LABEL FORM"},
      {{"NAME", "PHONE"}, EG_NOVAR, "PHONE"},
  };
  for (const auto& c : cases) {
    errors.clear();
    drive.write("PRN.OUT", "");
    if (c.content.empty())
      std::filesystem::remove(drive.host("TEST.LBL"));
    else
      define(c.content);
    bool printed = print();
    ASSERT_FALSE(errors.empty()) << c.operation;
    EXPECT_EQ(errors[0].gencode, c.gencode) << c.operation;
    EXPECT_EQ(errors[0].operation, c.operation);
    if (c.gencode != EG_NOVAR) {
      EXPECT_FALSE(printed);
      EXPECT_EQ(drive.read("PRN.OUT"), "");
    }
  }
}

}  // namespace
}  // namespace bx
