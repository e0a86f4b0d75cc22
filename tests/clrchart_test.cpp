// The colour chart: stepping through the codes and their wrap, settings
// out of the cycle, the internal defaults, the sample and the arrow pad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shared.h"
#include "maint/clrchart.h"
#include "maint/colour_settings.h"
#include "native/mouse.h"
#include "platform/program_files.h"
#include "runtime/color.h"
#include "runtime/keyboard.h"
#include "tests/harness.h"

namespace bx {
namespace {

class ClrChart : public ::testing::Test {
 protected:
  void SetUp() override { G.MOUSE = MS_ON(); }
  void run() {
    bool result = false;
    h.run([&result] { result = CLRCHART(); });
    EXPECT_TRUE(result);
    EXPECT_TRUE(h.term().script_empty());
  }
  test::Harness h;
};

TEST_F(ClrChart, StepsWrapWithinTheSettingsRange) {
  struct Case {
    const char* what;
    std::string Shared::*member;
    int rights;  // Right presses to reach the setting
    const char* from;
    int key;
    const char* to;
  } cases[] = {
      {"background up from GR wraps", &Shared::BACKGROUND, 0, "GR", K_UP, "N"},
      {"background down from N wraps", &Shared::BRBACKLO, 2, "N", K_DOWN, "GR"},
      {"foreground down from N wraps", &Shared::BRFORELO, 1, "N", K_DOWN, "GR+"},
      {"foreground up from GR+ wraps", &Shared::CLOCKFORE, 13, "GR+", K_UP, "N"},
      {"foreground up from GR into the bright codes", &Shared::MENUHOTLO, 9, "GR", K_UP, "N+"},
      {"another spelling of a code", &Shared::MENUFORELO, 5, "w+", K_UP, "R+"},
      {"bright background enters at its dark form", &Shared::POPBOXBACK, 12, "BG+", K_DOWN, "R"},
      {"unknown colour enters at black", &Shared::MENUFOREHI, 7, "pink", K_UP, "B"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    reset_shared();
    G.MOUSE = true;
    G.*c.member = c.from;
    for (int i = 0; i < c.rights; ++i) h.key(K_RIGHT);
    h.keys({c.key, K_ESC});
    run();
    EXPECT_EQ(G.*c.member, c.to);
  }
}

TEST_F(ClrChart, EnterThroughEverySettingChangesNothing) {
  G.MENUBACKHI = "XX";
  Shared before = G;
  for (int i = 0; i < 14; ++i) h.key(K_ENTER);
  run();
  EXPECT_EQ(G.BACKGROUND, before.BACKGROUND);
  EXPECT_EQ(G.MENUBACKHI, "XX");
  EXPECT_EQ(G.CLOCKFORE, before.CLOCKFORE);
}

TEST_F(ClrChart, AltIRestoresTheDefaultsOfTheDisplay) {
  struct Case {
    bool vd;
    const char* background;
    const char* popboxfore;
  } cases[] = {{true, "B", "W+"}, {false, "N", "N"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.vd);
    reset_shared();
    G.VD = c.vd;
    G.BACKGROUND = "R";
    G.POPBOXFORE = "G";
    // Change two settings, then Alt-I: back on the first setting with the
    // defaults shown at once.
    h.keys({K_UP, K_RIGHT, K_UP, K_ALT_I});
    h.then([this, c] {
      EXPECT_EQ(h.at(10, 2, 34), "BACKGROUND overall screen         ");
      EXPECT_EQ(h.attr(8, 42) >> 4, color_pair_attr(std::string("N/") + c.background) >> 4);
    });
    h.keys({K_ESC});
    run();
    EXPECT_EQ(G.BACKGROUND, c.background);
    EXPECT_EQ(G.POPBOXFORE, c.popboxfore);
  }
}

TEST_F(ClrChart, OnlyTheSampleShowsTheWorkingColours) {
  const uint8_t panel = color_pair_attr("W+/BG");
  h.key(K_RIGHT);  // foreground of unselected file options, W+
  h.key(K_UP);
  h.then([this, panel] {
    EXPECT_EQ(h.at(9, 46, 27), "   File option unselected  ");
    EXPECT_EQ(h.attr(9, 46), color_pair_attr("R+/BG"));
    EXPECT_EQ(h.attr(10, 2), panel);
    EXPECT_EQ(h.attr(13, 5), 8);  // the panel's shadow
    EXPECT_EQ(h.attr(10, 39), 8);
    EXPECT_EQ(h.attr(21, 78), color_pair_attr("W+/B"));
  });
  h.key(K_ESC);
  run();
  EXPECT_EQ(G.BRFORELO, "R+");
}

TEST_F(ClrChart, FrameAndInstructionsReadableWithTheMonochromeDefaults) {
  G.VD = false;
  for (const ColourSetting& s : COLOUR_SETTINGS) G.*s.member = colour_default(s, false);
  h.then([this] {
    const uint8_t text = color_pair_attr("W/N");
    for (auto [row, col] : {std::pair{6, 40}, {6, 45}, {18, 79}, {23, 20}, {24, 16}})
      EXPECT_EQ(h.attr(row, col), text) << row << "," << col;
    EXPECT_EQ(h.at(24, 16, 27), "Alt-I for internal defaults");
  });
  h.key(K_ESC);
  run();
}

TEST_F(ClrChart, ArrowPadOnlyWithAMouse) {
  // A click on the pad's up arrow, then on its middle (Escape).
  h.then([this] {
    EXPECT_EQ(h.ch(21, 78), 24);
    EXPECT_EQ(h.ch(22, 78), 237);
    EXPECT_EQ(hot_spot(22 * 80 + 79), K_RIGHT);
  });
  h.click(21, 78).click(22, 78);
  run();
  EXPECT_EQ(G.BACKGROUND, "G");

  G.MOUSE = false;
  h.then([this] {
    EXPECT_EQ(h.ch(21, 78), ' ');
    EXPECT_EQ(hot_spot(21 * 80 + 78), 0);
  });
  h.key(K_ESC);
  run();
}

TEST_F(ClrChart, HelpOfTheChartThenTheCallersContext) {
  test::TempDrive drive;
  set_program_file_dirs(std::vector<std::string>{BX_BINARY_DIR});
  G.H = 918;
  h.key(K_F1);
  h.then([this] {
    EXPECT_EQ(h.at(7, 4, 12), "COLOUR CHART");
    EXPECT_EQ(G.H, 0);
  });
  h.keys({K_ESC, K_ESC});  // the help window, then the chart
  run();
  set_program_file_dirs(std::nullopt);
  EXPECT_EQ(G.H, 918);
}

}  // namespace
}  // namespace bx
