#include "contacts/sheetprint.h"

#include "contacts/cardfile.h"
#include "contacts/counted.h"
#include "core/dialogs.h"
#include "core/shared.h"
#include "platform/cp437.h"
#include "runtime/files.h"
#include "runtime/host_entry.h"
#include "runtime/keyboard.h"
#include "runtime/tables.h"

namespace bx {
namespace {

constexpr int kHelp = 307;  // the label type picker's

void tell(const std::string& line) {
  BOXER(std::vector<std::string>{line, " ", "Press any key ..."});
}

}  // namespace

void print_label_sheet(const SheetLayout& sheet) {
  // The name is a host name: what is typed becomes UTF-8, any character.
  HostEntry entry;
  std::optional<std::string> file =
      ask_card_file("PDF file (empty: the printer):", "LABELS.PDF", kHelp);
  if (!file) return;
  std::vector<std::vector<std::string>> labels = label_texts([] { return INKEY() != K_ESC; });
  DBGOTOP();
  for (auto& label : labels)
    for (auto& line : label) line = cp437_to_utf8(line);
  std::string pdf = label_sheet_pdf(sheet, labels);
  if (pdf.empty()) return;  // no record, or Esc before the first
  size_t per_page = static_cast<size_t>(sheet.across * sheet.down);
  auto pages = static_cast<long>((labels.size() + per_page - 1) / per_page);
  std::string what =
      counted(static_cast<long>(labels.size()), "label") + " on " + counted(pages, "sheet");
  if (file->empty()) {
    if (!ISPRINTER()) {
      HelpContext help_context(110);
      BOXER("Printer is not ready!");
      return;
    }
    if (PRINT_TEXT(pdf))
      tell(what + " sent to the printer.");
    else
      tell("The printer did not take the labels!");
    return;
  }
  if (!MEMOWRIT(entry.host(*file), pdf)) {
    tell("Cannot write " + *file + "!");
    return;
  }
  tell(what + " in " + *file + ".");
}

}  // namespace bx
