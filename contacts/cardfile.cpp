#include "contacts/cardfile.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "core/dialogs.h"
#include "core/dirmenu.h"
#include "core/form_keys.h"
#include "core/shared.h"
#include "platform/ascii_case.h"
#include "platform/error_words.h"
#include "platform/hostfile.h"
#include "platform/keys.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/forms.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/table_change.h"

namespace bx {
namespace {

void tell(const std::string& line) {
  BOXER(std::vector<std::string>{line, " ", "Press any key ..."});
}

// A table made or changed by another program may lack a field the screen
// reads or writes; that would end the run with an error.
std::string missing_field(const DbStruct& want) {
  DbStruct have = DBSTRUCT();
  for (const auto& f : want) {
    bool present = std::any_of(have.begin(), have.end(), [&](const DbField& h) {
      return UPPER(h.name) == f.name && h.type == f.type;
    });
    if (!present) return f.name;
  }
  return {};
}

}  // namespace

CardSession::CardSession(const CardTable& table) : table_(table) {
  DBSELECTAR(2);
  if (!FILE(table.file) && !DBCREATE(table.file, table.fields)) return;
  bool opened = false;
  std::optional<ErrorRecord> damage;
  {
    // A table another program damaged (or a file that is no table at all)
    // is named with its damage and left as it is; the run goes on.
    ErrorCatch damaged(
        [](const ErrorRecord& r) { return r.gencode == EG_CORRUPTION || r.gencode == EG_READ; });
    opened = DBUSEAREA(false, table.file);
    damage = damaged.caught();
  }
  if (damage) {
    std::string why = damage->description.value_or("Damaged table");
    if (damage->oscode != 0) why += " " + error_text(damage->oscode);
    // The box takes the width of its first line.
    BOXER(std::vector<std::string>{
        PADR(table.file + " cannot be used:", static_cast<int>(why.size())), why,
        "It was left as it is.", " ", "Press any key ..."});
    return;
  }
  if (!opened) {
    // The error handler settles a sharing violation quietly.
    if (NETERR()) tell(table.file + " is in use by another program!");
    return;
  }
  if (std::string f = missing_field(table.fields); !f.empty()) {
    tell(table.file + " has no character field " + f + "!");
    return;
  }
  FERASE(table.index);
  DBCREATEIN(table.index, table.key);
  DBGOTOP();
  ok_ = true;
  writable_ = DBWRITABLE();
  // Bytes of another code page must never go into such a table.
  if (!writable_)
    BOXER(std::vector<std::string>{table.file + " is in code page " + std::to_string(DBCODEPAGE()) +
                                       ", which cannot be written here:",
                                   "it is open for reading and searching only.", " ",
                                   "Press any key ..."});
}

bool CardSession::writable(bool tell_why) const {
  if (!writable_ && tell_why) tell(table_.file + " is open for reading and searching only!");
  return writable_;
}

CardSession::~CardSession() noexcept(false) {
  // An error while closing has been through the error handler, which ends
  // the run: that end goes on once work area 1 is back and the index is
  // gone, unless another one is already under way.
  std::exception_ptr failure;
  try {
    DBSELECTAR(2);
    DBCLOSEARE();
  } catch (...) {
    if (std::uncaught_exceptions() == unwinding_) failure = std::current_exception();
  }
  DBSELECTAR(1);
  FERASE(table_.index);
  if (failure) std::rethrow_exception(failure);
}

std::string box_color() {
  return G.BRFORELO + "/" + G.BRBACKLO;
}

std::string field_color() {
  return G.BRFOREHI + "/" + G.BRBACKHI;
}

std::string command_color() {
  return G.VD ? G.MENUFORELO + "/" + G.BACKGROUND : std::string("W/N");
}

bool read_card_form(int help, bool f10_accepts) {
  SETCURSOR(SC_NORMAL);
  HelpContext help_context(help);
  std::optional<FormKeys> keys;
  if (f10_accepts) keys.emplace();
  ReadResult r = READMODAL(GETLIST);
  keys.reset();
  GETLIST.clear();
  SETCURSOR(SC_NONE);
  return r.accepted;
}

void skip_next() {
  DBSKIP(1);
  if (DBEOF()) DBGOBOTTOM();
}

void skip_previous() {
  if (!DBBOF()) DBSKIP(-1);
}

bool on_card() {
  return !DBEOF();
}

void delete_card(int help) {
  if (!on_card()) return;  // an empty table has nothing to delete
  {
    HelpContext help_context(help);
    BOXER("Press Y to delete record, any key to cancel ...");
  }
  if (LASTKEY() != 'Y' && LASTKEY() != 'y') return;
  DbChange change;
  DBDELETE();
  CMD_DBPACK();
  change.commit();
  DBGOTOP();
}

namespace {

// The box of the search question with its entry field; false after Esc.
bool ask_in_box(const std::string& question, std::string& entry, const std::string& picture,
                int help) {
  BOXER(std::vector<std::string>{question, " "}, "", "", false);
  GETLIST.clear();
  CMD_GET(13, 25, entry, "SEARCH", picture, field_color());
  return read_card_form(help, false);
}

}  // namespace

std::optional<std::string> ask_card_file(const std::string& question, const std::string& initial,
                                         int help) {
  constexpr int kRoom = 255;   // a full host path
  constexpr int kWindow = 60;  // what the box shows of it
  std::string entry = PADR(initial, kRoom);
  for (;;) {
    const std::vector<std::string> lines = {PADR(question, kWindow), " ",
                                            "F2 picks a file from a list"};
    BOXER(lines, "", "", false);
    BoxText at = box_text_at(lines);
    GETLIST.clear();
    // The first key typed replaces the offered name.
    CMD_GET(at.row + 1, at.col, entry, "FILE", "@K@S" + std::to_string(kWindow), field_color());
    bool pick = false;
    KeyAction former = SETKEY(K_F2, [&pick](const KeyCall&) {
      pick = true;
      CMD_KEYBOARD(std::string(1, char(K_CTRL_W)));
    });
    bool accepted = read_card_form(help, false);
    SETKEY(K_F2, former);
    if (!pick) return accepted ? std::optional<std::string>(ALLTRIM(entry)) : std::nullopt;
    DIRMENU(kRoom);
    // The picked path comes typed ahead into the field, emptied for it.
    if (NEXTKEY() != 0) entry = SPACE(kRoom);
  }
}

void search_cards(const CardSearch& search, std::string& entry, std::string& last) {
  entry = PADR(last, 30);
  bool accepted = ask_in_box(search.question, entry, search.picture, search.help_entry);
  std::string text = ALLTRIM(entry);
  if (!accepted) return;

  std::vector<int> fields;
  for (const auto& name : search.fields) fields.push_back(FIELDPOS(name));
  std::string needle = UPPER(text);
  auto match = [fields, needle] {
    return std::any_of(fields.begin(), fields.end(),
                       [&](int pos) { return contains_upper(FIELDVIEW(pos), needle); });
  };
  if (text == last) {
    DBSKIP(1);
    CMD_DBLOCATE(match, {}, -1, 0, true);
  } else {
    last = text;
    CMD_DBLOCATE(match);
  }
  if (!FOUND()) {
    {
      HelpContext help_context(search.help_none);
      BOXER("String not found! Press any key ...");
    }
    DBGOTOP();
  }
}

}  // namespace bx
