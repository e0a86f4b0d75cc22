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
#include "core/host_field.h"
#include "core/shared.h"
#include "desk/blanker.h"
#include "dos/command_line.h"
#include "files/shell.h"
#include "platform/cp437.h"
#include "run/entryform.h"
#include "runtime/error.h"
#include "runtime/forms.h"
#include "runtime/host_entry.h"
#include "runtime/strings.h"

namespace bx {
namespace {

// The box of a launch prompt: the end of the program's name and the
// question, with one entry field on the line below them (30 columns
// scrolling over the text). value is host text (UTF-8); what the user
// types becomes UTF-8 too. Nothing when the user leaves it with Esc.
std::optional<std::string> ask(HostEntry& entry, const std::string& exec,
                               const std::string& question, const std::string& value,
                               const std::string& what, const GetCheck& when = {}) {
  const std::vector<std::string> lines = {PADR(RIGHT(exec, 30), 30), question};
  BOXER(lines, "", "", false);
  BoxText at = box_text_at(lines);
  std::string field = host_field(entry, value);
  GETLIST.clear();
  CMD_GET(
      at.row + 2, at.col, field, "CMD", "@S30", entry_colours(),
      [&] { return host_field_fits(field, what); }, when);
  if (!read_entry().accepted) return std::nullopt;
  return entry.host(ALLTRIM(field));
}

std::optional<std::string> ask_command_line(HostEntry& entry, const std::string& exec,
                                            const std::string& line) {
  return ask(entry, exec, "Enter command line:", LTRIM(line), "command line");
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

// The command line after its prompts, as the program is to get it, or
// nothing when a prompt was left with Esc. The table holds CP437 (or,
// from a file picked into it, a host name's UTF-8); what the prompts give
// is host text, UTF-8.
std::optional<std::string> prompted_command_line(const std::string& exec,
                                                 const std::string& stored) {
  if (AT("$PROMPT", stored) == 0 && AT("$FILE", stored) == 0) return stored;
  HostEntry entry;
  std::string line = host_utf8(stored);
  if (AT("$PROMPT", line) > 0) {
    HelpContext help_context(920);
    std::optional<std::string> typed = ask_command_line(entry, exec, STRTRAN(line, "$PROMPT", ""));
    if (!typed) return std::nullopt;
    line = *typed;
  }
  if (AT("$FILE", line) > 0) {
    HelpContext help_context(921);
    // The file picker opens each time the cursor enters the field and
    // types the chosen path into it.
    std::optional<std::string> file =
        ask(entry, exec, "Enter file name:", "", "name", [] { return DIRMENU(kHostTextRoom); });
    if (!file) return std::nullopt;
    std::string shown = shown_word(*file);
    std::optional<std::string> typed = ask_command_line(entry, exec, STRTRAN(line, "$FILE", shown));
    if (!typed) return std::nullopt;
    line = shown.empty() ? *typed : STRTRAN(*typed, shown, file_word(*file));
  }
  return FOR_PROGRAM(exec, line);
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
