#include <gtest/gtest.h>
#include <utime.h>

#include <cstdint>
#include <ctime>
#include <filesystem>

#include "core/filelist.h"
#include "files/tree.h"
#include "native/mouse.h"
#include "runtime/color.h"
#include "runtime/keyboard.h"
#include "tests/files_test_util.h"

namespace bx {
namespace {

using Rows = std::vector<std::string>;

class Browser : public ::testing::Test, public test::FilesFixture {
 public:
  // Runs the browser over the scripted keys; its result.
  std::string visit() {
    std::string picked = "(not returned)";
    h.run([&] { picked = TREE(); });
    return picked;
  }
  void stamp(const std::string& rel) const {
    std::tm t{};
    t.tm_year = 94;
    t.tm_mon = 7;
    t.tm_mday = 15;
    t.tm_hour = 10;
    t.tm_min = 30;
    t.tm_isdst = -1;
    utimbuf times{std::mktime(&t), std::mktime(&t)};
    utime(drive.host(rel).c_str(), &times);
  }
};

TEST_F(Browser, DriveLinesUpToTheLastDriveThenFoldersThenFiles) {
  struct Case {
    const char* lastdrive;
    Rows drives;
  } cases[] = {
      {"C", {"Drive A:", "Drive B:", "Drive C:"}},
      {"E", {"Drive A:", "Drive B:", "Drive C:", "Drive D:", "Drive E:"}},
  };
  drive.write("readme.txt", "twelve bytes");
  stamp("readme.txt");
  drive.write("DOS/EDIT.COM", "");
  for (const Case& c : cases) {
    tree_path().clear();
    G.LASTDRIVE = c.lastdrive;
    h.then([&] {
      Rows want = c.drives;
      want.push_back("DOS          < DIRECTORY >");
      want.push_back("readme.txt          12 08/15/94 10:30:00 A");
      EXPECT_EQ(browser_rows(), want);
      EXPECT_EQ(TRIM(h.at(5, 5, 40)), "C:\\");
      // The first folder is highlighted, with the drive lines above it.
      int first = static_cast<int>(c.drives.size());
      EXPECT_EQ(h.attr(7 + first, 5), color_pair_attr("GR+/GR"));
      EXPECT_EQ(h.row(22).substr(10, 34), "     1 Files         12 Bytes used");
    });
    h.key(K_ESC);
    EXPECT_EQ(visit(), "");
    EXPECT_EQ(LASTKEY(), K_ESC);
  }
}

TEST(BrowserSizes, KeepToTheirColumns) {
  struct Case {
    int64_t bytes;
    int width;
    const char* shown;
  } cases[] = {
      {0, 10, "         0"},
      {9'999'999'999, 10, "9999999999"},
      {10'000'000'000, 10, "  9765625K"},
      {84'830'711'808, 10, " 82842492K"},
      {999'999'999, 9, "999999999"},
      {1'000'000'000, 9, "  976563K"},
      {INT64_MAX, 9, " 8388608T"},
  };
  for (const Case& c : cases) EXPECT_EQ(size_text(c.bytes, c.width), c.shown) << c.bytes;
}

// A file of 79 GiB (sparse: it takes no room on the disk).
TEST_F(Browser, SizesOfManyGigabytesStayInTheirColumns) {
  drive.write("big.dat", "");
  std::filesystem::resize_file(drive.host("big.dat"), 84'830'711'808);
  stamp("big.dat");
  h.then([&] {
    EXPECT_EQ(browser_rows().back(), "big.dat      82842492K 08/15/94 10:30:00 A");
    EXPECT_EQ(h.row(22).substr(10, 34), "     1 Files  82842492K Bytes used");
    EXPECT_EQ(h.at(23, 21, 26), "Bytes available disk space");
  });
  h.key(K_ESC);
  visit();
}

TEST_F(Browser, FrameStatusAndMouseSpots) {
  h.then([&] {
    struct Cell {
      int row, col;
      unsigned char ch;
    } cells[] = {
        {4, 3, 213},   {4, 50, 184}, {6, 3, 198},  {6, 50, 181},
        {19, 3, 212},  {19, 4, 181}, {19, 8, '+'}, {19, 10, 198},
        {19, 50, 190}, {7, 50, 24},  {18, 50, 25}, {23, 0, 237},  // the mouse's arrows and Esc
    };
    for (const Cell& c : cells) EXPECT_EQ(h.ch(c.row, c.col), c.ch) << c.row << "," << c.col;
    EXPECT_EQ(h.at(19, 5, 3), "Alt");
    EXPECT_EQ(h.attr(19, 5), color_pair_attr("GR+/BG"));
    EXPECT_EQ(h.attr(20, 52), 8);  // the shadow
    EXPECT_EQ(hot_spot(7 * 80 + 50), K_PGUP);
    EXPECT_EQ(hot_spot(23 * 80), K_ESC);
    EXPECT_EQ(hot_spot(22 * 80 + 74), K_TAB);  // the file handler's commands
  });
  h.key(K_ESC);
  visit();
  EXPECT_EQ(hot_spot(23 * 80), 0);  // cleared on leaving
}

TEST_F(Browser, DotLinesOnlyInSubfoldersAndTheyLeadUpAndToTheRoot) {
  drive.write("A/B/C/x.txt", "");
  tree_path() = "C:\\A\\B\\C\\";
  h.then([&] {
    Rows rows = browser_rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[3], ".            < DIRECTORY >");
    EXPECT_EQ(rows[4], "..           < DIRECTORY >");
  });
  h.keys({K_DOWN, K_ENTER});  // ".."
  h.then([&] {
    EXPECT_EQ(TRIM(h.at(5, 5, 40)), "C:\\A\\B\\");
    // Up a level, the folder just left is highlighted.
    EXPECT_EQ(TRIM(h.at(12, 5, 12)), "C");
    EXPECT_EQ(h.attr(12, 5), color_pair_attr("GR+/GR"));
  });
  h.keys({K_UP, K_UP, K_ENTER});  // "."
  h.then([&] {
    EXPECT_EQ(TRIM(h.at(5, 5, 40)), "C:\\");
    EXPECT_EQ(browser_rows(),
              (Rows{"Drive A:", "Drive B:", "Drive C:", "A            < DIRECTORY >"}));
  });
  h.key(K_ESC);
  visit();
  // The path is kept for the next visit.
  EXPECT_EQ(tree_path(), "C:\\");
}

TEST_F(Browser, HiddenFileListedHiddenFolderNot) {
  drive.write(".profile", "x");
  drive.write(".cache/junk", "");
  drive.write("Docs/a.txt", "");
  h.then([&] {
    Rows rows = browser_rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], "Docs         < DIRECTORY >");
    EXPECT_EQ(rows[4].substr(0, 13), ".profile     ");
    EXPECT_EQ(rows[4].substr(rows[4].size() - 2), "HA");
  });
  h.key(K_ESC);
  visit();
}

TEST_F(Browser, DriveWithoutDiskShowsOnlyDriveLinesAndZeros) {
  drive.write("big.bin", std::string(5000, 'x'));
  h.keys({K_HOME, K_ENTER});  // Drive A:, which has no folder behind it
  h.then([&] {
    EXPECT_EQ(TRIM(h.at(5, 5, 40)), "A:\\");
    EXPECT_EQ(browser_rows(), (Rows{"Drive A:", "Drive B:", "Drive C:"}));
    EXPECT_EQ(h.row(22).substr(10, 34), "     0 Files          0 Bytes used");
    EXPECT_EQ(h.at(23, 10, 37), "         0 Bytes available disk space");
    // With nothing listed the drive's own line is highlighted.
    EXPECT_EQ(h.attr(7, 5), color_pair_attr("GR+/GR"));
  });
  h.keys({K_END, K_ENTER});  // back to drive C:
  h.then([&] { EXPECT_NE(h.at(23, 10, 10), "         0"); });
  h.key(K_ESC);
  visit();
}

TEST(BrowserFolders, MakingAndRemovingWithTheirMessages) {
  struct Case {
    const char* name;
    Rows setup;  // files below the drive's root
    std::initializer_list<int> keys;
    const char* message;  // "" for none
    int help;
    bool exists_after;
  } cases[] = {
      {"new", {}, {K_ALT_N, 'n', 'e', 'w', K_ENTER}, "", 0, true},  // as typed
      {"OLD",
       {"OLD/x"},
       {K_ALT_N, 'o', 'l', 'd', K_ENTER},
       "Access denied, directory may already exist!",
       113,
       true},
      {"EMPTY", {"EMPTY/"}, {K_ALT_E}, "", 0, false},
      {"FULL", {"FULL/x"}, {K_ALT_E}, "Directory not empty!", 101, true},
  };
  for (const Case& c : cases) {
    test::FilesFixture f;
    G.H = 101;  // the browser's help context, set by the file handler
    for (const std::string& rel : c.setup) {
      if (rel.back() == '/')
        std::filesystem::create_directories(f.drive.host(rel));
      else
        f.drive.write(rel, "");
    }
    std::string shown;
    int help = 0;
    for (int k : c.keys) f.h.key(k);
    if (*c.message != '\0') {
      f.h.then([&] {
        shown = f.h.row(12);
        help = G.H;
      });
      f.h.key(' ');
    }
    f.h.then([&] { EXPECT_EQ(G.H, 101) << c.name; });
    f.h.key(K_ESC);
    f.h.run([] { TREE(); });
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.name << ": " << shown;
    EXPECT_EQ(help, c.help) << c.name;
    EXPECT_EQ(f.drive.exists(c.name), c.exists_after) << c.name;
  }
}

TEST_F(Browser, NewFolderNameRefusesPathCharacters) {
  for (const char* bad : {"a/b", "a\\b", "c:x", ".."}) {
    h.key(K_ALT_N).type(bad).key(K_ENTER);
    h.then([this, bad] {
      EXPECT_NE(h.text().find("A directory name may not hold"), std::string::npos) << bad;
      EXPECT_EQ(G.H, 111);
    });
    h.key(' ').then([&] { EXPECT_EQ(G.H, 111); });  // still in the entry
    h.key(K_ESC);
  }
  // A dot is a character like any other in a Linux folder's name.
  h.key(K_ALT_N).type("v1.2").keys({K_ENTER, K_ESC});
  visit();
  EXPECT_TRUE(drive.exists("v1.2"));
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(drive.path()))
    ++entries;
  EXPECT_EQ(entries, 1u);
}

// A name that fills the entry does not end it: the Enter typed next ends
// the entry, and the browser stays in its folder.
TEST_F(Browser, NewFolderNameFillingTheEntryWaitsForEnter) {
  drive.write("SUB/x", "");
  tree_path() = "C:\\SUB\\";
  h.key(K_ALT_N).type("projects").then([&] { EXPECT_EQ(G.H, 111); });
  h.key(K_ENTER).then([&] { EXPECT_EQ(tree_path(), "C:\\SUB\\"); });
  h.key(K_ESC);
  visit();
  EXPECT_TRUE(drive.exists("SUB/projects"));
}

TEST_F(Browser, AltEOnDriveAndDotLinesErasesNothing) {
  drive.write("SUB/x", "");
  tree_path() = "C:\\SUB\\";
  h.keys({K_UP, K_ALT_E});  // on drive C: the list stays as it was
  h.then([&] { EXPECT_EQ(h.attr(9, 5), color_pair_attr("GR+/GR")); });
  h.keys({K_DOWN, K_ALT_E});  // on "."
  h.then([&] { EXPECT_NE(h.row(12).find("Unable to erase directory!"), std::string::npos); });
  h.keys({' ', K_ESC});
  visit();
  EXPECT_TRUE(drive.exists("SUB/x"));
}

TEST_F(Browser, HostNamesShownInCodePage437CutToTheColumnAndUsedWhole) {
  const std::string name = "r\xC3\xA9sum\xC3\xA9 \xE2\x82\xAC long name.txt";  // résumé € ...
  drive.write(name, "");
  drive.write("Zeta.txt", "");
  drive.write("alpha.txt", "");
  h.then([&] {
    Rows rows = browser_rows();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[3].substr(0, 9), "alpha.txt");  // sorted without regard to case
    EXPECT_EQ(rows[4].substr(0, 14), "r\xC3\xA9sum\xC3\xA9 ? lo~");
    EXPECT_EQ(rows[5].substr(0, 8), "Zeta.txt");
  });
  h.keys({K_DOWN, K_ENTER});
  EXPECT_EQ(visit(), "C:\\" + name);
  EXPECT_EQ(OOPS_DIR(), "C:\\");
}

// Host names that a DOS path or a batch line cannot carry are not listed:
// picked, "x\y" would name the file y in the folder x (which Erase File or
// a copy's overwrite would then hit), a line break would end the CALL line
// of Run File and start a command of its own, and a carriage return or a
// tab would arrive in a path field as Enter or Tab.
TEST_F(Browser, NamesThatADosPathCannotCarryAreNotListed) {
  drive.write("x\\y", "itself");
  drive.write("x/y", "another file");
  drive.write("a\nECHO HI>PWN.TXT\nREM.EXE", "");
  drive.write("c\rd", "");
  drive.write("tab\there", "");
  drive.write("z.txt", "");
  h.then([&] {
    Rows rows = browser_rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], "x            < DIRECTORY >");
    EXPECT_EQ(rows[4].substr(0, 6), "z.txt ");
    EXPECT_EQ(h.row(22).substr(10, 34), "     1 Files          0 Bytes used");
  });
  h.keys({K_END, K_ENTER});
  EXPECT_EQ(visit(), "C:\\z.txt");
}

TEST_F(Browser, FirstClickMovesSecondChooses) {
  ASSERT_TRUE(MS_ON());
  drive.write("a.txt", "");
  drive.write("b.txt", "");
  // List rows start at screen row 7: b.txt is the fifth line.
  h.click(11, 20);
  h.then([&] { EXPECT_EQ(h.attr(11, 5), color_pair_attr("GR+/GR")); });
  h.click(11, 20);
  EXPECT_EQ(visit(), "C:\\b.txt");
}

}  // namespace
}  // namespace bx
