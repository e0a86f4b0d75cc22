// The ncurses terminal driven over a pseudo-terminal: what it writes, what it
// decodes, and that it always gives the terminal back.
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/keys.h"
#include "platform/tty_signals.h"
#include "platform/tty_style.h"
#include "platform/tty_terminal.h"
#include "runtime/error.h"
#include "tests/pty.h"

namespace bx {
namespace {

class Pty : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.ok());
    slave_ = pty_.open_slave();
    ASSERT_GE(slave_, 0);
    resize(30, 100);
  }
  void TearDown() override {
    if (slave_ >= 0) close(slave_);
  }

  void resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = static_cast<unsigned short>(cols);
    ioctl(pty_.fd(), TIOCSWINSZ, &ws);
  }
  void type(std::string_view bytes) const {
    ASSERT_EQ(write(pty_.fd(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // What the program wrote, once it has been quiet for a moment.
  std::string output() const { return pty_.read_all(); }
  tcflag_t lflag() const {
    termios t{};
    tcgetattr(slave_, &t);
    return t.c_lflag;
  }

  ScopedEnv term_{"TERM", "xterm-256color"};
  ScopedEnv no_colour_{"NO_COLOR", nullptr};
  test::PtyMaster pty_;
  int slave_ = -1;
};

CellGrid boxed_frame() {
  CellGrid cells{};
  cells[0] = Cell{0xC9, 0x1F};  // double-line corner at the top left
  cells[kRows * kCols - 1] = Cell{0xBC, 0x1F};
  return cells;
}

TEST_F(Pty, TakesOverAtTheFirstFrameAndGivesItBack) {
  tcflag_t before = lflag();
  auto term = make_tty_terminal(slave_);
  EXPECT_TRUE(term->has_colour());
  EXPECT_TRUE(term->has_mouse());
  EXPECT_EQ(output(), "") << "nothing before the first frame";

  term->present(boxed_frame(), CursorState{3, 4, 2});
  std::string shown = output();
  EXPECT_NE(shown.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(shown.find("\xe2\x95\x94"), std::string::npos) << "the corner as Unicode";
  EXPECT_NE(shown.find("\xe2\x95\x9d"), std::string::npos);
  EXPECT_NE(shown.find("\x1b[1 q"), std::string::npos) << "insert cursor shape";
  EXPECT_EQ(lflag() & (ICANON | ECHO | ISIG), 0u);

  // Only what changed is written again.
  CellGrid next = boxed_frame();
  next[5 * kCols + 10] = Cell{'Z', 0x07};
  term->present(next, CursorState{3, 4, 2});
  std::string update = output();
  EXPECT_NE(update.find('Z'), std::string::npos);
  EXPECT_EQ(update.find("\xe2\x95\x94"), std::string::npos);
  EXPECT_LT(update.size(), 80u) << testing::PrintToString(update);

  term->suspend();
  EXPECT_NE(output().find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(lflag(), before) << "a child program gets the normal modes";
  term->resume();
  std::string again = output();
  EXPECT_NE(again.find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(again.find('Z'), std::string::npos) << "everything is repainted";

  term.reset();
  EXPECT_NE(output().find("\x1b[?1049l"), std::string::npos);
  EXPECT_EQ(lflag(), before);
}

TEST_F(Pty, DecodesKeysAndClicksOnTheCentredScreen) {
  auto term = make_tty_terminal(slave_);
  term->enable_mouse(true);
  term->present(boxed_frame(), CursorState{});
  EXPECT_NE(output().find("\x1b[?1006h"), std::string::npos);

  type("\x1b=");
  InputEvent ev = term->wait_input(2000);
  EXPECT_EQ(ev.kind, InputEvent::kKey);
  EXPECT_EQ(ev.key, K_ALT_EQUALS);

  // 100 x 30 puts the screen at terminal column 11, row 3 (from 1).
  type("\x1b[<0;5;1M\x1b[<0;51;15M");
  ev = term->wait_input(2000);
  EXPECT_EQ(ev.kind, InputEvent::kMouse);
  EXPECT_EQ(ev.row, 12);
  EXPECT_EQ(ev.col, 40);

  type("\x1b");
  ev = term->wait_input(2000);
  EXPECT_EQ(ev.key, K_ESC);
  EXPECT_EQ(term->wait_input(0).kind, InputEvent::kNone);

  term->enable_mouse(false);
  EXPECT_NE(output().find("\x1b[?1000l"), std::string::npos);
}

TEST_F(Pty, SmallWindowShowsANoticeUntilResized) {
  tty::install_signal_handlers();
  resize(24, 80);
  auto term = make_tty_terminal(slave_);
  term->present(boxed_frame(), CursorState{});
  std::string notice = output();
  EXPECT_NE(notice.find("Please make this window larger"), std::string::npos);
  EXPECT_EQ(notice.find("\xe2\x95\x94"), std::string::npos);
  type("q");  // typed blind: dropped
  EXPECT_EQ(term->wait_input(300).kind, InputEvent::kNone);

  resize(25, 80);
  raise(SIGWINCH);
  EXPECT_EQ(term->wait_input(0).kind, InputEvent::kNone);
  EXPECT_NE(output().find("\xe2\x95\x94"), std::string::npos);
}

TEST_F(Pty, HangUpEndsTheProgram) {
  auto term = make_tty_terminal(slave_);
  term->present(boxed_frame(), CursorState{});
  output();
  pty_.close_master();
  InputEvent ev = term->wait_input(-1);
  EXPECT_EQ(ev.kind, InputEvent::kEnd);
  EXPECT_EQ(ev.key, 128 + SIGHUP);
}

TEST_F(Pty, ColourAndMouseByTerminalType) {
  struct Case {
    const char* term;
    const char* no_colour;
    bool colour;
    bool mouse;
  } cases[] = {
      {"xterm-256color", nullptr, true, true}, {"xterm-256color", "1", false, true},
      {"xterm-256color", "", true, true},  // an empty NO_COLOR does not count
      {"screen", nullptr, true, true},         {"linux", nullptr, true, false},
      {"vt100", nullptr, false, false},
  };
  for (const auto& c : cases) {
    ScopedEnv term("TERM", c.term);
    ScopedEnv no_colour("NO_COLOR", c.no_colour);
    auto t = make_tty_terminal(slave_);
    EXPECT_EQ(t->has_colour(), c.colour) << c.term << " " << (c.no_colour ? c.no_colour : "-");
    EXPECT_EQ(t->has_mouse(), c.mouse) << c.term;
  }
}

TEST(TtyStyle, AttributesOnEachKindOfTerminal) {
  struct Case {
    uint8_t attr;
    ColourDepth depth;
    TtyStyle style;
  } cases[] = {
      // Bright white on blue; the shadow's dark grey on black.
      {0x1F, ColourDepth::kSixteen, {15, 4}},
      {0x1F, ColourDepth::kEight, {7, 4, true}},
      {0x08, ColourDepth::kSixteen, {8, 0}},
      {0x08, ColourDepth::kEight, {0, 0, true}},
      {0x9E, ColourDepth::kSixteen, {11, 12}},  // bright background
      {0x9E, ColourDepth::kEight, {3, 4, true, false, false, true}},
      // Where any colour can be shown: the VGA colours, brown and not yellow
      // (brown on light grey buttons, yellow on brown for the chosen file).
      {0x76, ColourDepth::kDirect, {0xAA5500, 0xAAAAAA}},
      {0x6E, ColourDepth::kDirect, {0xFFFF55, 0xAA5500}},
      {0x76, ColourDepth::kPalette256, {130, 248}},
      {0x6E, ColourDepth::kPalette256, {227, 130}},
      {0x08, ColourDepth::kPalette256, {240, 16}},
      {0x9E, ColourDepth::kPalette256, {227, nearest_256(0x5555FF)}},  // bright background
      // Monochrome: light backgrounds reverse, bright bold, dark grey dim,
      // text in its own background colour hidden.
      {0x07, ColourDepth::kMono, {}},
      {0x70, ColourDepth::kMono, {-1, -1, false, false, true}},
      {0x7E, ColourDepth::kMono, {-1, -1, true, false, true}},
      {0x0F, ColourDepth::kMono, {-1, -1, true}},
      {0x40, ColourDepth::kMono, {-1, -1, false, false, true}},
      {0x4F, ColourDepth::kMono, {-1, -1, true}},
      {0x08, ColourDepth::kMono, {-1, -1, false, true}},
      {0x00, ColourDepth::kMono, {-1, -1, false, false, false, false, true}},
      {0x77, ColourDepth::kMono, {-1, -1, false, false, false, false, true}},
  };
  for (const auto& c : cases) {
    TtyStyle s = tty_style(c.attr, c.depth);
    EXPECT_EQ(s, c.style) << "attr " << int(c.attr) << " depth " << int(c.depth) << ": " << s.fg
                          << "/" << s.bg << " b" << s.bold << " d" << s.dim << " r" << s.reverse
                          << " k" << s.blink << " h" << s.hidden;
  }
}

}  // namespace
}  // namespace bx
