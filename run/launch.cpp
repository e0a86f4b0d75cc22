#include "run/launch.h"

#include <algorithm>
#include <optional>
#include <string>

#include "command/batch_line.h"
#include "contacts/conman.h"
#include "contacts/lab.h"
#include "core/batchfiles.h"
#include "core/dialogs.h"
#include "core/dirmenu.h"
#include "core/shared.h"
#include "desk/blanker.h"
#include "dos/command_line.h"
#include "files/shell.h"
#include "run/entryform.h"
#include "runtime/error.h"
#include "runtime/forms.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr int kLineWidth = 128;

// The box of a launch prompt: the end of the program's name and the
// question, with one entry field on the line below them (30 columns of
// 128). Nothing when the user leaves it with Esc.
std::optional<std::string> ask(const std::string& exec, const std::string& question,
                               std::string value, const GetCheck& when = {}) {
  const std::vector<std::string> lines = {PADR(RIGHT(exec, 30), 30), question};
  BOXER(lines, "", "", false);
  BoxText at = box_text_at(lines);
  GETLIST.clear();
  CMD_GET(at.row + 2, at.col, value, "CMD", "@S30", entry_colours(), {}, when);
  if (!read_entry().accepted) return std::nullopt;
  return ALLTRIM(value);
}

// A command line made longer than the field by a long file name is
// edited whole rather than cut.
std::optional<std::string> ask_command_line(const std::string& exec, const std::string& line) {
  std::string text = LTRIM(line);
  int width = std::max(kLineWidth, static_cast<int>(text.size()));
  return ask(exec, "Enter command line:", PADR(text, width));
}

bool already_quoted(const std::string& name) {
  return name.empty() || (name.size() >= 2 && name.front() == '"' && name.back() == '"');
}

// A name the file picker chose (or the user typed) as one word of the
// command line the user sees and edits; a name the user already quoted
// stays as typed.
std::string shown_word(const std::string& name) {
  return already_quoted(name) ? name : dos::quote_arg(name);
}

// The same word as a batch line must hold it ("%" doubled, so that the
// program gets the name as picked).
std::string file_word(const std::string& name) {
  return already_quoted(name) ? name : dos::batch_word(name);
}

// The command line after its prompts, or nothing when one was left with
// Esc.
std::optional<std::string> prompted_command_line(const std::string& exec, std::string line) {
  if (AT("$PROMPT", line) > 0) {
    HelpContext help_context(920);
    std::optional<std::string> typed = ask_command_line(exec, STRTRAN(line, "$PROMPT", ""));
    if (!typed) return std::nullopt;
    line = *typed;
  }
  if (AT("$FILE", line) > 0) {
    HelpContext help_context(921);
    // The file picker opens each time the cursor enters the field and
    // types the chosen path into it.
    std::optional<std::string> file =
        ask(exec, "Enter file name:", SPACE(kLineWidth), [] { return DIRMENU(kLineWidth); });
    if (!file) return std::nullopt;
    std::string shown = shown_word(*file);
    std::optional<std::string> typed = ask_command_line(exec, STRTRAN(line, "$FILE", shown));
    if (!typed) return std::nullopt;
    line = shown.empty() ? *typed : STRTRAN(*typed, shown, file_word(*file));
  }
  return line;
}

void launch_program(size_t i) {
  const std::string& exec = G.MENUITEM[i];
  std::optional<std::string> line = prompted_command_line(exec, G.MENUCMD[i]);
  if (!line) return;
  G.MENUCMD[i] = *line;
  if (!WRITE_BX_RUN(RUN_LINES(exec, *line, G.MENUPS[i] == "Y"),
                    RETURN_LINES(G.MENULEV[i], static_cast<int>(i) + 1)))
    return;
  WRITEMEN();
  ALL_QUIT();
}

}  // namespace

void LAUNCH() {
  Proc p("LAUNCH");
  if (G.CHOICE < 1 || G.CHOICE > static_cast<int>(G.MENUITEM.size())) return;
  size_t i = static_cast<size_t>(G.CHOICE - 1);
  if (G.MENUITEM[i] == "INTERNAL") {
    const std::string& code = G.MENUCMD[i];
    if (code == "01") return BLANKER("1", G.BLANKMESS, "0.2");
    if (code == "02") return SHELL();
    if (code == "04") return CONMAN();
    if (code == "05") return LAB();
    if (code == "09") {
      if (!WRITE_BX_RUN(DOS_PROMPT_LINES, RETURN_LINES(G.MENULEV[i], G.CHOICE))) return;
      ALL_QUIT();
    }
  }
  launch_program(i);
}

}  // namespace bx
