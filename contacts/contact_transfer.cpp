#include "contacts/contact_transfer.h"

#include "contacts/cardfile.h"
#include "contacts/cardscreen.h"
#include "contacts/contact_io.h"
#include "contacts/counted.h"
#include "core/dialogs.h"
#include "core/shared.h"
#include "platform/cp437.h"
#include "runtime/achoice.h"
#include "runtime/color.h"
#include "runtime/files.h"
#include "runtime/host_entry.h"
#include "runtime/memoedit.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

constexpr int kHelp = 201;     // the record screen's
constexpr size_t kWidth = 74;  // of a line of the report
constexpr size_t kBoxLines = 15;

// 1 import, 2 export, 0 Esc.
int pick_direction() {
  draw_card_box(10, 27, 15, 53);
  DISPOUTAT(11, 29, "Contacts:", box_color());
  HelpContext help_context(kHelp);
  std::string former = SETCOLOR(box_color() + "," + field_color());
  int choice = ACHOICE(12, 29, 13, 51, {"Import from a file", "Export to a file"}, true);
  SETCOLOR(former);
  return choice;
}

// Screen text as lines of the report, broken at blanks to the width.
void add_wrapped(std::vector<std::string>& lines, std::string text) {
  std::string indent;
  while (text.size() > kWidth) {
    size_t cut = text.rfind(' ', kWidth - indent.size());
    if (cut == std::string::npos || cut <= indent.size()) cut = kWidth - indent.size();
    lines.push_back(indent + text.substr(0, cut));
    text = ALLTRIM(text.substr(cut));
    indent = "  ";  // the rest of one item stands in
  }
  lines.push_back(indent + text);
}

// A report in a box when it fits, else in a viewer to read through.
void show_lines(const std::vector<std::string>& lines) {
  if (lines.size() <= kBoxLines) {
    std::vector<std::string> box = lines;
    box.push_back(" ");
    box.push_back("Press any key ...");
    BOXER(box);
    return;
  }
  SavedScreen saved = SAVESCREEN();
  draw_card_box(2, 1, 23, 78);
  DISPOUTAT(22, 3, "Arrows and PgDn read on, Esc returns", box_color());
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  {
    HelpContext help_context(kHelp);
    MEMOEDIT(text, 3, 3, 21, 76, false);
  }
  RESTSCREEN(saved);
}

void show_report(const std::string& file, const ImportReport& r) {
  std::vector<std::string> lines;
  if (!r.error.empty()) {
    add_wrapped(lines, file + " is not a contact file:");
    add_wrapped(lines, utf8_to_cp437(r.error));
    lines.push_back("Nothing was added.");
  } else if (!r.failure.empty()) {
    lines.push_back("The contacts could not be added to the table:");
    add_wrapped(lines, utf8_to_cp437(r.failure) + ".");
    lines.push_back("Nothing was added.");
  } else {
    lines.push_back(counted(r.added, "contact") + " added, " + std::to_string(r.skipped.size()) +
                    " left out.");
    for (const auto& s : r.skipped) add_wrapped(lines, utf8_to_cp437(s));
    for (const auto& n : r.notes) add_wrapped(lines, utf8_to_cp437(n));
  }
  show_lines(lines);
}

void tell(const std::string& line) {
  std::vector<std::string> lines;
  add_wrapped(lines, line);
  show_lines(lines);
}

}  // namespace

void transfer_contacts() {
  int direction = pick_direction();
  if (direction == 0) return;
  bool import = direction == 1;
  // The name is a host name: what is typed becomes UTF-8, any character;
  // the messages show it as typed.
  HostEntry entry;
  std::optional<std::string> file = ask_card_file(
      import ? "Import from (.VCF or .CSV):" : "Export to (.VCF or .CSV):", "CONTACTS.VCF", kHelp);
  if (!file || file->empty()) return;
  const std::string host = entry.host(*file);
  std::optional<ContactFormat> format = contact_format(host);
  if (!format) {
    tell("Name a file ending in .VCF or .CSV!");
    return;
  }
  if (import) {
    std::string text = MEMOREAD(host);
    if (FERROR()) {
      tell("Cannot read " + *file + "!");
      return;
    }
    ImportReport report = import_contacts(text, *format);
    show_report(*file, report);
    // The last contact added is the one shown; without any, the first.
    if (report.added == 0) DBGOTOP();
    return;
  }
  long recno = RECNO();
  int count = 0;
  std::string text = export_contacts(*format, &count);
  DBGOTO(recno);
  if (!MEMOWRIT(host, text))
    tell("Cannot write " + *file + "!");
  else
    tell(counted(count, "contact") + " written to " + *file + ".");
}

}  // namespace bx
