#include "files/shell.h"

#include <optional>

#include "core/dialogs.h"
#include "core/filelist.h"
#include "core/prompt.h"
#include "core/shared.h"
#include "files/shell_commands.h"
#include "files/tree.h"
#include "native/mouse.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"

namespace bx {
namespace {

enum Command {
  kRunFile = 1,
  kDosCommand,
  kEraseFile,
  kViewFile,
  kFileEditor,
  kCopyFile,
  kMoveFile,
  kPrintFile,
  kNewDirectory,
  kQuitToMenu,
};

constexpr const char* kCommandNames[] = {
    "Run File",  "DOS Command", "Erase File", "View File",     "File Editor",
    "Copy File", "Move File",   "Print File", "New Directory", "Quit to Menu",
};
constexpr int kCommands = 10;

int command_row(int k) {
  return 2 + 2 * k;
}

std::string command_text(int k) {
  return " " + PADR(kCommandNames[k - 1], 19);
}

void draw_screen() {
  DISPBEGIN();
  SHOW_HEAD("File Handler");
  std::string lo = G.MENUFORELO + "/" + G.MENUBACKLO;
  std::string hot = G.MENUHOTLO + "/" + G.MENUBACKLO;
  for (int k = 1; k <= kCommands; ++k) {
    DISPOUTAT(command_row(k), 55, command_text(k), lo);
    DISPOUTAT(command_row(k), 56, std::string(1, kCommandNames[k - 1][0]), hot);
  }
  DISPEND();
}

void draw_selected(const std::string& file) {
  DISPBEGIN();
  SHADOW(11, 7, 15, 51, 8);
  std::string color = G.POPBOXFORE + "/" + G.POPBOXBACK;
  for (int r = 10; r <= 14; ++r) DISPOUTAT(r, 2, SPACE(48), color);
  DISPOUTAT(12, 2, "   " + PADR(file.empty() ? "No file selected" : shown_path(file, 45), 45),
            color);
  DISPEND();
  if (G.MOUSE) {
    // A click on the box goes back to the browser.
    for (int r = 10; r <= 14; ++r) KEYS(r * 80 + 2, 48, K_TAB);
    MOUSY(23, 0, CHR(237), CHR(K_ESC), true);
  }
}

int command_buttons() {
  for (int k = 1; k <= kCommands; ++k)
    PR({.row = command_row(k),
        .col = 55,
        .text = command_text(k),
        .hot_pos = 2,
        .home = 1,
        .end = kCommands,
        .up = k == 1 ? kCommands : k - 1,
        .down = k == kCommands ? 1 : k + 1,
        .left = k,
        .right = k});
  G.CLFLAG = false;
  G.TABFLAG = true;
  return PRTO(nullptr, "SCH");
}

void run_command(int command, const std::string& file) {
  switch (command) {
    case kRunFile:
      shell::run_file(file);
      break;
    case kDosCommand:
      shell::dos_command();
      break;
    case kEraseFile:
      shell::erase_file(file);
      break;
    case kViewFile:
      shell::view_file(file);
      break;
    case kFileEditor:
      shell::edit_file(file);
      break;
    case kCopyFile:
      shell::copy_or_move(file, false);
      break;
    case kMoveFile:
      shell::copy_or_move(file, true);
      break;
    case kPrintFile:
      shell::print_file(file);
      break;
    case kNewDirectory:
      shell::new_directory();
      break;
    default:
      break;
  }
}

}  // namespace

void SHELL() {
  Proc p("SHELL");
  OOPS_DIR().clear();
  bool pending = false;
  std::string file;
  for (;;) {
    draw_screen();
    int command;
    {
      HelpContext help_context(101);
      if (!pending) {
        file = TREE();
        if (LASTKEY() == K_ESC) return;
        pending = true;
        continue;
      }
      draw_selected(file);
      command = command_buttons();
      MOUSY(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
      if (G.MAINTF != 0) {
        // F10 and the developer menu ask the main screen for maintenance; the
        // file handler has none, and the request must not outlive it.
        G.MAINTF = 0;
        if (LASTKEY() != K_F10 && LASTKEY() != K_CTRL_ENTER) {
          // Back from the developer menu: the Esc it typed ahead was meant
          // for the maintenance box; the buttons are offered again.
          CLEAR_TYPEAHEAD();
          continue;
        }
      }
      if (LASTKEY() == K_ESC) return;
    }
    pending = false;
    SHOW_HEAD("File Handler");
    if (command == kQuitToMenu) return;
    run_command(command, file);
  }
}

}  // namespace bx
