#include "contacts/contact_transfer.h"

#include "contacts/cardfile.h"
#include "contacts/cardscreen.h"
#include "contacts/contact_io.h"
#include "core/dialogs.h"
#include "core/shared.h"
#include "platform/cp437.h"
#include "runtime/achoice.h"
#include "runtime/color.h"
#include "runtime/files.h"
#include "runtime/host_entry.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

constexpr int kHelp = 201;  // the record screen's
constexpr size_t kReportLines = 6;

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

// Host text (UTF-8) cut to a line of the message box.
std::string box_line(const std::string& utf8) {
  std::string line = utf8_to_cp437(utf8);
  return line.size() > 70 ? line.substr(0, 67) + "..." : line;
}

void show_report(const std::string& file, const ImportReport& r) {
  std::vector<std::string> lines;
  if (!r.error.empty()) {
    lines = {file + " is not a contact file:", box_line(r.error), "Nothing was added."};
  } else {
    lines.push_back(std::to_string(r.added) + " contacts added, " +
                    std::to_string(r.skipped.size()) + " left out.");
    std::vector<std::string> all = r.skipped;
    all.insert(all.end(), r.notes.begin(), r.notes.end());
    for (size_t i = 0; i < all.size() && i < kReportLines; ++i) lines.push_back(box_line(all[i]));
    if (all.size() > kReportLines)
      lines.push_back("... and " + std::to_string(all.size() - kReportLines) + " more");
  }
  lines.push_back(" ");
  lines.push_back("Press any key ...");
  BOXER(lines);
}

void tell(const std::string& line) {
  BOXER(std::vector<std::string>{line, " ", "Press any key ..."});
}

}  // namespace

void transfer_contacts() {
  int direction = pick_direction();
  if (direction == 0) return;
  bool import = direction == 1;
  // The name is a host name: what is typed becomes UTF-8, any character;
  // the messages show it as typed.
  HostEntry entry;
  std::optional<std::string> file = ask_card_text(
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
    tell(std::to_string(count) + " contacts written to " + *file + ".");
}

}  // namespace bx
