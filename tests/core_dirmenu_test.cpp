#include <gtest/gtest.h>

#include <tuple>

#include "core/dirmenu.h"
#include "runtime/forms.h"
#include "runtime/keyboard.h"
#include "tests/files_test_util.h"

namespace bx {
namespace {

class Picker : public ::testing::Test, public test::FilesFixture {
 public:
  // A form with one path field that opens the picker when the cursor
  // enters it blank, as the entry editor's "Path/Filename" field does; the
  // field's text when the form ends.
  std::string fill_path_field() {
    std::string path = SPACE(128);
    h.run([&] {
      GETLIST.clear();
      CMD_GET(14, 25, path, "PATH", "@S30", {}, {}, [&] { return EMPTY(path) ? DIRMENU() : true; });
      READMODAL(GETLIST);
      GETLIST.clear();
    });
    return TRIM(path);
  }
};

TEST_F(Picker, TypesExactlyTheChosenPathIntoTheField) {
  drive.write("DOS/EDIT.COM", "");
  drive.write("DOS/.hidden", "");
  drive.write("README.TXT", "");
  h.keys({K_ENTER});  // into DOS
  h.then([&] {
    EXPECT_EQ(TRIM(h.at(7, 20, 40)), "C:\\DOS\\");
    for (auto [row, col, ch] : {std::tuple{6, 18, 213},
                                {8, 18, 198},
                                {8, 61, 181},
                                {21, 18, 212},
                                {21, 61, 190},
                                {9, 61, 24},
                                {20, 61, 25}})
      EXPECT_EQ(h.ch(row, col), ch) << row << "," << col;
    EXPECT_EQ(h.attr(22, 63), 8);
    // No hidden files and no attribute column here.
    std::vector<std::string> rows = picker_rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[5].substr(0, 22), "EDIT.COM             0");
    EXPECT_EQ(rows[5].size(), 40u);
  });
  h.keys({K_END, K_ENTER, K_ENTER});  // EDIT.COM, then the form ends
  EXPECT_EQ(fill_path_field(), "C:\\DOS\\EDIT.COM");
}

TEST_F(Picker, EscLeavesTheFieldBlankAndTheCursorInIt) {
  h.key(K_ESC);
  h.then([&] {
    EXPECT_EQ(h.term().cursor().row, 14);
    EXPECT_EQ(h.term().cursor().col, 25);
  });
  h.key(K_ENTER);
  EXPECT_EQ(fill_path_field(), "");
}

TEST_F(Picker, EveryOpeningStartsAtTheRootOfTheCurrentDrive) {
  drive.write("DOS/a.txt", "");
  h.keys({K_ENTER, K_ESC});
  h.run([] { DIRMENU(); });
  h.then([&] { EXPECT_EQ(TRIM(h.at(7, 20, 40)), "C:\\"); });
  h.key(K_ESC);
  h.run([] { DIRMENU(); });
}

TEST_F(Picker, HostNameArrivesWhole) {
  const std::string name = "Jahresbericht f\xC3\xBCr 2024.txt";
  drive.write(name, "");
  h.keys({K_ENTER, K_ENTER});
  EXPECT_EQ(fill_path_field(), "C:\\" + name);
}

// A path longer than the field would be cut, its rest typed into the next
// field: the picker refuses it and stays open.
TEST_F(Picker, PathLongerThanTheFieldIsRefused) {
  const std::string folder(30, 'f');
  drive.write(folder + "/" + folder + "/" + folder + "/" + folder + "/target_file_name.txt", "");
  std::string path = SPACE(128), command = PADR("-x", 128);
  h.key(K_ENTER);  // the only folder of the root; below it the last line
  for (int level = 2; level <= 4; ++level) h.keys({K_END, K_ENTER});
  h.keys({K_END, K_ENTER}).then([&] {
    EXPECT_NE(h.row(12).find("The path of this file is too long for the field!"), std::string::npos)
        << h.row(12);
  });
  h.key(' ').then([&] { EXPECT_EQ(TRIM(h.at(7, 20, 40)).substr(0, 6), "...fff"); });
  h.keys({K_ESC, K_PGDN});
  h.run([&] {
    GETLIST.clear();
    CMD_GET(14, 25, path, "PATH", "@S30", {}, {}, [&] { return EMPTY(path) ? DIRMENU() : true; });
    CMD_GET(15, 25, command, "CMD", "@S30");
    READMODAL(GETLIST);
    GETLIST.clear();
  });
  EXPECT_TRUE(h.term().script_empty());
  EXPECT_EQ(TRIM(path), "");
  EXPECT_EQ(TRIM(command), "-x");
}

}  // namespace
}  // namespace bx
