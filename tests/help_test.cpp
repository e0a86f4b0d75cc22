// The help window and the help file: sections, the scroll range, the
// window's keys, the boxes for missing help, and the built BRAXOLIN.HLP.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/shared.h"
#include "maint/help.h"
#include "maint/help_section.h"
#include "native/decrypt.h"
#include "platform/program_files.h"
#include "runtime/color.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "tests/harness.h"

namespace bx {
namespace {

std::string section_lines(const char* word, int n) {
  std::string s;
  for (int i = 1; i <= n; ++i)
    s += std::string(i > 1 ? "\r\n" : "") + word + " " + std::to_string(i);
  return s;
}

// A help file of packed sections.
std::string help_file(const std::vector<std::pair<int, std::string>>& sections) {
  std::string out;
  for (const auto& [n, text] : sections) out += help_marker(n) + *pack_help_text(text);
  return out;
}

TEST(HelpSection, CutFromTheFile) {
  struct Case {
    const char* what;
    std::string file;
    int context;
    const char* want;
  } cases[] = {
      {"up to the next number", "-HLEVEL-903abc-HLEVEL-904def", 903, "abc"},
      {"the last section ends at the file's end", "-HLEVEL-903abc-HLEVEL-904def", 904, "def"},
      {"next number missing: the next marker", "-HLEVEL-903abc-HLEVEL-950def", 903, "abc"},
      {"packed text expanded, trailing blanks dropped", "-HLEVEL-101\x91\x42\xCBx \x7Fy   ", 101,
       " AB  x \r\ny"},
      {"only blanks", "-HLEVEL-905   \xCB-HLEVEL-906x", 905, ""},
      {"only line ends", "-HLEVEL-905\x7F\x7F-HLEVEL-906x", 905, ""},
      {"no marker", "-HLEVEL-903abc", 902, ""},
      {"empty section", "-HLEVEL-903-HLEVEL-904x", 903, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(help_section(c.file, c.context), c.want) << c.what;
}

TEST(HelpFile, EveryContextInUseHasText) {
  std::ifstream in(std::string(BX_BINARY_DIR) + "/BRAXOLIN.HLP", std::ios::binary);
  ASSERT_TRUE(in) << "the build packs help/*.txt into BRAXOLIN.HLP";
  std::stringstream ss;
  ss << in.rdbuf();
  std::string file = ss.str();
  std::vector<int> contexts;
  for (int n = 101; n <= 113; ++n)
    if (n != 106) contexts.push_back(n);
  for (int n = 201; n <= 209; ++n) contexts.push_back(n);
  for (int n = 301; n <= 307; ++n) contexts.push_back(n);
  for (int n = 902; n <= 922; ++n) contexts.push_back(n);
  for (int n : contexts) EXPECT_FALSE(help_section(file, n).empty()) << n;
}

class Help : public ::testing::Test {
 protected:
  void SetUp() override {
    set_program_file_dirs(std::vector<std::string>{});
    // As the start-up binds it: F1 anywhere shows help.
    SETKEY(K_F1, [](const KeyCall&) { HELP(); });
    SETCOLOR("W/B");
    DISPOUTAT(7, 4, "the caller's screen");
  }
  void TearDown() override { set_program_file_dirs(std::nullopt); }

  void run(int context) {
    G.H = context;
    h.run([] { HELP(); });
    EXPECT_TRUE(h.term().script_empty());
    EXPECT_EQ(G.H, context);
    EXPECT_EQ(SETCOLOR(), "W/B");
  }

  test::Harness h;
  test::TempDrive drive;
};

TEST_F(Help, WindowAndScrollRangeOfLongAndShortSections) {
  drive.write("BRAXOLIN.HLP", help_file({{903, section_lines("Line", 30)},
                                         {904, section_lines("Short", 5)},
                                         {905, "x"},
                                         // 14 lines of 74 characters: the range counts lines of up
                                         // to 79 characters, though the window shows 72.
                                         {906, section_lines(std::string(72, 'w').c_str(), 14)}}));
  struct Case {
    int context;
    const char* first;
    int range;
    const char* after_down;  // first line shown after one Down; nullptr: not checked
  } cases[] = {{903, "Line 1 ", 17, "Line 2 "},
               {904, "Short 1", 5, "Short 1"},
               {906, "wwwwwww", 1, nullptr}};
  const std::string before = h.text();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.context);
    h.then([this, c] {
      EXPECT_EQ(h.ch(6, 4), 181);
      EXPECT_EQ(h.at(6, 5, 7), " Help! ");
      EXPECT_EQ(h.at(21, 43, 23), " PgUp PgDn ESCAPE exit ");
      EXPECT_EQ(h.at(7, 4, 7), c.first);
      EXPECT_EQ(h.ch(6, 76), 0xBB);
      EXPECT_EQ(h.ch(21, 76), 0xBC);
      EXPECT_EQ(h.attr(22, 79), 8);
      EXPECT_EQ(h.attr(8, 10), color_pair_attr("W+/BG"));
      EXPECT_EQ(G.TOTAL_LINE, c.range);
    });
    h.key(K_DOWN);
    h.then([this, c] {
      if (c.after_down) {
        EXPECT_EQ(h.at(7, 4, 7), c.after_down);
      }
    });
    h.key(K_ESC);
    run(c.context);
    EXPECT_EQ(h.text(), before);
  }
}

TEST_F(Help, F1InsideDoesNothingAndNoKeyIsLeftOver) {
  drive.write("BRAXOLIN.HLP", help_file({{918, "Settings"}}));
  std::string window;
  h.then([this, &window] { window = h.dump(); });
  h.key(K_F1);
  h.then([this, &window] {
    EXPECT_EQ(h.dump(), window);
    EXPECT_EQ(G.H, 0);
  });
  // Keys typed ahead behind the Escape that closes the window go nowhere.
  SETKEY(K_F2, [](const KeyCall&) { CMD_KEYBOARD("\x1Bx"); });
  h.key(K_F2);
  run(918);
  EXPECT_EQ(NEXTKEY(), 0);
}

TEST_F(Help, MissingHelpSaysSo) {
  struct Case {
    const char* what;
    const char* cwd_file;  // nullptr: none
    int context;
    const char* line;  // nullptr: nothing is shown
  } cases[] = {
      {"no help file", nullptr, 903, "Help file not found! No help available!"},
      {"no section for the context", "-HLEVEL-903abc-HLEVEL-904", 902, "No help for this screen"},
      {"a section of blanks", "-HLEVEL-903  \xCB-HLEVEL-904", 903, "No help for this screen"},
      {"no context", "-HLEVEL-903abc-HLEVEL-904", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(drive.host("BRAXOLIN.HLP"));
    if (c.cwd_file) drive.write("BRAXOLIN.HLP", c.cwd_file);
    const std::string before = h.text();
    if (c.line) {
      std::string line = c.line;
      h.then([this, line] {
        EXPECT_EQ(
            h.at(12, 40 - (static_cast<int>(line.size()) + 1) / 2, static_cast<int>(line.size())),
            line);
        EXPECT_EQ(h.at(13, 40 - (static_cast<int>(line.size()) + 1) / 2, 17), "Press any key ...");
      });
      h.key(' ');
    }
    run(c.context);
    EXPECT_EQ(h.text(), before);
  }
}

TEST_F(Help, CurrentDirectoryFirstThenTheInstalledFile) {
  // A folder beside the working directory stands for the data folder.
  drive.write("share/BRAXOLIN.HLP", help_file({{903, "Installed help"}}));
  set_program_file_dirs(std::vector<std::string>{drive.host("share").string()});
  struct Case {
    const char* local;  // the working directory's file, nullptr: none
    const char* shown;
  } cases[] = {{nullptr, "Installed help"}, {"Local help", "Local help"}};
  for (const auto& c : cases) {
    if (c.local) drive.write("BRAXOLIN.HLP", help_file({{903, c.local}}));
    std::string shown = c.shown;
    h.then([this, shown] { EXPECT_EQ(h.at(7, 4, static_cast<int>(shown.size())), shown); });
    h.key(K_ESC);
    run(903);
  }
}

}  // namespace
}  // namespace bx
