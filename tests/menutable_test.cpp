// The menu table: its default rows, categories and their keys, one menu at
// a time in index order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menutable.h"
#include "runtime/set.h"
#include "runtime/strings.h"
#include "runtime/tables.h"
#include "tests/harness.h"

namespace bx {
namespace {

class MenuTable : public ::testing::Test {
 protected:
  void SetUp() override { SET(Set::DELETED, true); }
  void TearDown() override { DBCLOSEALL(); }

  // The button names of one menu, in order.
  static std::string buttons(const std::string& key) {
    SET_MENU(key);
    std::string out;
    for (; !DBEOF(); DBSKIP()) {
      out += out.empty() ? "" : ",";
      out += TRIM(FIELDGET("SHORT"));
    }
    return out;
  }

  test::Harness h;
  test::TempDrive drive;
};

TEST_F(MenuTable, NewTableHoldsExactlyTheDefaultRows) {
  drive.write("BRAXOLIN.PTR", "old index");
  MENU_MAKE();
  EXPECT_FALSE(drive.exists("BRAXOLIN.PTR"));
  EXPECT_FALSE(USED());  // all tables closed again
  const std::vector<std::string> want = {
      "MAIN MENU|DOS Utilities|||DOS and File management utilities|N",
      "DOS UTILITIES|File Handler|INTERNAL|02|DOS Shell and File Manager|N",
      "DOS UTILITIES|C> Prompt|INTERNAL|09|True DOS C> prompt|Y",
      "MAIN MENU|DOS Functions|||Functions performed by DOS|N",
      "DOS FUNCTIONS|CHKDSK|CHKDSK|C:$PROMPT|Check integrity of drive, e.g. A: or C:|Y",
      "DOS FUNCTIONS|DATE|DATE||Set the system date|N",
      "DOS FUNCTIONS|DEBUG|DEBUG|$PROMPT|Run the DOS Debug program|Y",
      "DOS FUNCTIONS|DISKCOMP|DISKCOMP|A: A:$PROMPT|Compare diskettes, e.g. A: B: or A: A:|N",
      "DOS FUNCTIONS|DISKCOPY|DISKCOPY|A: A:$PROMPT|Copy diskette to another, e.g. A: B: or A: "
      "A:|N",
      "DOS FUNCTIONS|FORMAT|FORMAT|A:$PROMPT|Format diskette, e.g. A: or B:|N",
      "DOS FUNCTIONS|MIRROR|MIRROR|C:$PROMPT|Saves FAT information on drive, e.g. C: or D:|Y",
      "DOS FUNCTIONS|TIME|TIME||Set the system time|Y",
      "DOS FUNCTIONS|TREE|TREE|C:\\$PROMPT|Show all directories on drive, e.g. C:\\ or A:\\|Y",
      "MAIN MENU|Utilities|||Several internal utility programs|N",
      "UTILITIES|Screen Blanker|INTERNAL|01|Screen Saver prevents display burn-in|N",
      "UTILITIES|Contact Manager|INTERNAL|04|Address and phone book|N",
      "UTILITIES|Label Manager|INTERNAL|05|Label printer and mailing list manager|N",
      "MAIN MENU|Tutorial|||Tutorial Slide Show about using Braxolin|N",
      "TUTORIAL|Tutorial|BXDEMO.EXE||Tutorial Slide Show about using Braxolin|N",
  };
  ASSERT_TRUE(DBUSEAREA(false, MENU_TABLE));
  ASSERT_EQ(LASTREC(), 19);
  for (long r = 1; r <= 19; ++r) {
    DBGOTO(r);
    std::string row;
    for (const char* f : {"MENU", "SHORT", "EXEC", "CLINE", "LONG", "P"}) {
      row += row.empty() ? "" : "|";
      row += TRIM(FIELDGET(f));
    }
    EXPECT_EQ(row, want[r - 1]) << "row " << r;
    EXPECT_EQ(FIELDGET("PASS"), std::string(8, ' '));
    EXPECT_FALSE(DELETED());
  }
}

TEST_F(MenuTable, MenusInIndexOrderWithAppendOrderWithinOne) {
  MENU_MAKE();
  ASSERT_TRUE(MENU_OPEN());
  EXPECT_TRUE(drive.exists("BRAXOLIN.PTR"));
  EXPECT_EQ(SELECT(), 1);
  EXPECT_EQ(buttons("MAIN MENU"), "DOS Utilities,DOS Functions,Utilities,Tutorial");
  EXPECT_EQ(buttons("DOS FUNCTIONS"),
            "CHKDSK,DATE,DEBUG,DISKCOMP,DISKCOPY,FORMAT,MIRROR,TIME,TREE");
  EXPECT_EQ(buttons("NO SUCH MENU"), "");

  // A program added later comes last in its menu; a category named "Main
  // Menu" puts its programs on the main menu.
  DBCLEARFIL();
  DBAPPEND();
  FIELDPUT("MENU", "DOS FUNCTIONS");
  FIELDPUT("SHORT", "XCOPY");
  DBAPPEND();
  FIELDPUT("MENU", CAT_KEY(" Main Menu "));
  FIELDPUT("SHORT", "Odd one");
  EXPECT_EQ(buttons("DOS FUNCTIONS"),
            "CHKDSK,DATE,DEBUG,DISKCOMP,DISKCOPY,FORMAT,MIRROR,TIME,TREE,XCOPY");
  EXPECT_EQ(buttons("MAIN MENU"), "DOS Utilities,DOS Functions,Utilities,Tutorial,Odd one");
  DBCLOSEALL();

  // Only the index lost: nothing is.
  std::remove(drive.host("BRAXOLIN.PTR").c_str());
  ASSERT_TRUE(MENU_OPEN());
  EXPECT_EQ(buttons("MAIN MENU"), "DOS Utilities,DOS Functions,Utilities,Tutorial,Odd one");
}

TEST(CatKey, TrimsAndUpperCasesOnly) {
  struct Case {
    const char* name;
    const char* key;
  } cases[] = {{"DOS Utilities", "DOS UTILITIES"},
               {"  Main Menu  ", "MAIN MENU"},
               {"a  b", "A  B"},
               {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(CAT_KEY(c.name), c.key);
}

}  // namespace
}  // namespace bx
