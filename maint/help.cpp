#include "maint/help.h"

#include <string>

#include "core/dialogs.h"
#include "core/listkeys.h"
#include "core/shared.h"
#include "maint/boxes.h"
#include "maint/help_section.h"
#include "platform/program_files.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/keyboard.h"
#include "runtime/memoedit.h"
#include "runtime/memotext.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"

namespace bx {
namespace {

// The viewer's window: rows 7 to 20 (14 lines), columns 4 to 75.
constexpr int kTop = 7;
constexpr int kBottom = 20;
constexpr int kLeft = 4;
constexpr int kRight = 75;
constexpr int kLineLength = kRight - kLeft + 1;
constexpr int kScrollLines = kBottom - kTop;  // lines below the window's first
// The scroll range counts the help text's own lines, which are written for
// lines of up to 79 characters, whatever the window wraps.
constexpr int kCountLength = 79;

std::string help_file_text() {
  std::string text = MEMOREAD(HELP_FILE);
  return text.empty() ? read_program_file(HELP_FILE) : text;
}

void draw_window() {
  DISPBEGIN();
  SHADOW(7, 4, 22, 79, 8);
  DISPBOX(6, 2, 21, 77, PANEL);
  DISPBOX(6, 3, 21, 76, POP_FRAME);
  DISPOUTAT(6, 4, CHR(181) + " Help! " + CHR(198));
  DISPOUTAT(21, 42, CHR(181) + " PgUp PgDn ESCAPE exit " + CHR(198));
  DISPEND();
}

void show_section(const std::string& text) {
  draw_window();
  // The range of the scroll bar: the viewer starts with its cursor on the
  // window's last line, so the lines below the window are what scrolls.
  int lines = MLCOUNT(text, kCountLength);
  G.TOTAL_LINE = lines > kScrollLines ? lines - kScrollLines : lines;
  G.SCR_BAR = SCROLLBARN(6, 76, 21, 0, 1);
  SCROLLBARD(G.SCR_BAR);
  MEMOEDIT(text, kTop, kLeft, kBottom, kRight, false, DUMMY, kLineLength);
}

}  // namespace

void HELP() {
  Proc p("HELP");
  ScreenKept kept;
  SETCOLOR(G.VD ? G.POPBOXFORE + "/" + G.POPBOXBACK : std::string("W/N,W/N"));
  SETCURSOR(SC_NONE);
  if (int context = G.H; context != 0) {
    // F1 inside the help window has no help of its own.
    HelpContext none(0);
    std::string file = help_file_text();
    if (file.empty()) {
      BOXER(
          std::vector<std::string>{"Help file not found! No help available!", "Press any key ..."});
    } else if (std::string text = help_section(file, context); text.empty()) {
      BOXER(std::vector<std::string>{"No help for this screen", "Press any key ..."});
    } else {
      show_section(text);
    }
  }

  CLEAR_TYPEAHEAD();
}

}  // namespace bx
