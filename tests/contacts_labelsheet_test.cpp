// Label sheets as PDF: the label manager's sheet types, read back with
// pdftotext to see which text stands where on which page.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>

#include "contacts/lab.h"
#include "contacts/labelsheet.h"
#include "platform/environment.h"
#include "platform/keys.h"
#include "runtime/strings.h"
#include "tests/card_fixture.h"
#include "tests/pty.h"

namespace bx {
namespace {

struct Word {
  int page = 0;
  double x = 0, y = 0;  // top left, in points
  std::string text;
};

// The words of a PDF file with their pages and places (pdftotext -bbox).
std::vector<Word> words_of(const std::filesystem::path& pdf) {
  std::vector<Word> words;
  std::string cmd = "pdftotext -bbox '" + pdf.string() + "' -";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return words;
  std::string html;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) html.append(buf, n);
  pclose(p);
  std::regex item(R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  int page = 0;
  for (std::sregex_iterator it(html.begin(), html.end(), item), end; it != end; ++it) {
    if ((*it)[0].str() == "<page ") {
      ++page;
      continue;
    }
    words.push_back({page, std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
  }
  return words;
}

class LabelSheets : public test::CardTest {};

TEST_F(LabelSheets, ThirtyOneRecordsFillALetterSheetAndOneLabelOfTheNext) {
  std::vector<Row> rows;
  for (int i = 0; i < 31; ++i) {
    std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    rows.push_back({{"NAME", "Person" + n + " Smith"},
                    {"ADDRESS", i == 5 ? "" : n + " Oak St"},
                    {"CITY", "Town" + n},
                    {"ST", "OR"},
                    {"ZIPCODE", "970" + n},
                    {"COUNTRY", "U.S.A."}});
  }
  fill(LAB, "LABELS.DBF", rows);
  std::string told;
  // The first sheet type follows the three continuous ones.
  h.key('L').keys({K_DOWN, K_DOWN, K_DOWN, K_ENTER}).key(K_ENTER);
  // The reads for Esc while the labels are made stop at this check.
  h.then([&] { told = h.text(); }).key(' ').key('Q');
  h.run(LAB);
  EXPECT_NE(told.find("31 labels on 2 sheets in LABELS.PDF."), std::string::npos) << told;
  ASSERT_TRUE(drive.exists("LABELS.PDF"));

  const SheetLayout& letter = sheet_layouts()[0];
  ASSERT_EQ(letter.across * letter.down, 30);
  std::vector<Word> words = words_of(drive.host("LABELS.PDF"));
  const double pt = 72 / 25.4;
  int found = 0;
  for (const Word& w : words) {
    if (w.text.rfind("Person", 0) != 0) continue;
    int i = std::stoi(w.text.substr(6));
    ++found;
    int cell = i % 30;
    EXPECT_EQ(w.page, i < 30 ? 1 : 2) << w.text;
    double left = (letter.left + (cell % 3) * letter.pitch_x + 2) * pt;
    double top = (letter.top + (cell / 3) * letter.pitch_y) * pt;
    EXPECT_NEAR(w.x, left, 1.0) << w.text;
    EXPECT_GT(w.y, top) << w.text;
    EXPECT_LT(w.y, top + letter.label_h * pt / 3) << w.text;  // the first line
  }
  EXPECT_EQ(found, 31);
  // The lines of one label, one under another as the printer forms them:
  // without an address the city moves up.
  std::vector<std::string> label5;
  for (const Word& w : words)
    if (w.page == 1 && std::abs(w.x - (letter.left + 2 * letter.pitch_x + 2) * pt) < 1 &&
        w.y > (letter.top + letter.pitch_y) * pt && w.y < (letter.top + 2 * letter.pitch_y) * pt)
      label5.push_back(w.text);
  EXPECT_EQ(label5, (std::vector<std::string>{"Person05", "Town05", "OR", "U.S.A."}));
}

// One label to the printer: the type list shows that it goes on below
// its window, and afterwards the user is told where the sheet went.
TEST_F(LabelSheets, ASheetForThePrinterIsSaidAndTheListShowsItScrolls) {
  fill(LAB, "LABELS.DBF", {{{"NAME", "Ann Lee"}, {"CITY", "Salem"}}});
  ScopedEnv prn{"BRAXOLIN_PRN", drive.host("PRN.OUT").c_str()};
  std::string first, lower, told;
  h.key('L').then([&] { first = h.at(18, 51, 1) + h.at(20, 51, 1); });
  h.keys({K_DOWN, K_DOWN, K_DOWN}).then([&] { lower = h.at(18, 51, 1) + h.at(20, 51, 1); });
  h.key(K_ENTER).key(K_CTRL_Y).key(K_ENTER);  // an empty name: the printer
  h.then([&] { told = h.text(); }).key(' ').key('Q');
  h.run(LAB);
  EXPECT_EQ(first, " \xE2\x86\x93");             // more below
  EXPECT_EQ(lower, "\xE2\x86\x91\xE2\x86\x93");  // and now above too
  EXPECT_NE(told.find("1 label on 1 sheet sent to the printer."), std::string::npos) << told;
  EXPECT_EQ(drive.read("PRN.OUT").substr(0, 5), "%PDF-");
}

TEST(LabelSheetLayouts, FitTheirPagesAndTheTypeList) {
  for (const SheetLayout& s : sheet_layouts()) {
    EXPECT_LE(s.name.size(), 19u) << s.name;
    EXPECT_LE(s.left + (s.across - 1) * s.pitch_x + s.label_w, s.page_w + 0.01) << s.name;
    EXPECT_LE(s.top + (s.down - 1) * s.pitch_y + s.label_h, s.page_h + 0.01) << s.name;
  }
  EXPECT_EQ(label_sheet_pdf(sheet_layouts()[0], {}), "");
}

}  // namespace
}  // namespace bx
