#include "contacts/cardscreen.h"

#include <optional>

#include "core/dialogs.h"
#include "core/shared.h"
#include "runtime/forms.h"
#include "runtime/keyboard.h"
#include "runtime/picture.h"
#include "runtime/screen.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"
#include "runtime/table_change.h"
#include "runtime/tables.h"

namespace bx {
namespace {

void seed_when_empty(const CardScreen& s) {
  if (LASTREC() > 0) return;
  DbChange change;
  DBAPPEND();
  for (const auto& [field, value] : s.sample) FIELDPUT(field, value);
  change.commit();
  DBCOMMIT();
  DBGOTOP();
}

void draw_screen(const CardScreen& s) {
  DISPBEGIN();
  SHOW_HEAD(s.title);
  draw_card_box(s.top, s.left, s.bottom, s.right);
  s.draw_record();
  DISPOUTAT(24, s.command_col, s.commands, command_color());
  for (size_t i = 0; i < s.hot_words.size(); ++i) {
    const HotWord& w = s.hot_words[i];
    std::optional<bool> show;
    if (i + 1 == s.hot_words.size()) show = true;
    MOUSY(24, w.col, w.word.substr(0, 1), w.word, show);
  }
  DISPEND();
}

// What an empty field stores: blanks, with a template's fixed characters
// (the blank phone value "   -   -    ").
std::string blank_value(const CardScreen& s, size_t i) {
  return Picture::parse(s.form[i].picture).buffer_of(SPACE(s.table.fields[i].len));
}

bool read_form(const CardScreen& s, std::vector<std::string>& buf, int help) {
  DISPBEGIN();
  GETLIST.clear();
  for (size_t i = 0; i < s.form.size(); ++i) {
    const CardField& f = s.form[i];
    int col = f.col;
    if (!f.label.empty()) {
      DISPOUTAT(f.row, f.col, f.label, box_color());
      col += static_cast<int>(f.label.size()) + 1;
    }
    CMD_GET(f.row, col, buf[i], s.table.fields[i].name, f.picture, field_color());
  }
  DISPOUTAT(24, s.footer_col,
            SPACE(s.footer_before) + "F10 accept, ESCAPE abort" + SPACE(s.footer_after),
            command_color());
  DISPEND();
  return read_card_form(help);
}

// Fields go by name: a table made by another program may order them
// otherwise or hold more.
void store(const CardScreen& s, const std::vector<std::string>& buf) {
  for (size_t i = 0; i < s.form.size(); ++i) FIELDPUT(s.table.fields[i].name, buf[i]);
}

void add(const CardScreen& s, std::vector<std::string>& buf) {
  for (size_t i = 0; i < s.form.size(); ++i) buf[i] = blank_value(s, i);
  if (!read_form(s, buf, s.help + 1)) return;
  DbChange change;
  DBAPPEND();
  store(s, buf);
  change.commit();
}

// An empty table has no record to change: what the user enters there
// becomes a new record, unless every field was left empty.
void edit(const CardScreen& s, std::vector<std::string>& buf) {
  bool empty_table = !on_card();
  for (size_t i = 0; i < s.form.size(); ++i)
    buf[i] = empty_table ? blank_value(s, i) : FIELDGET(s.table.fields[i].name);
  if (!read_form(s, buf, s.help + 2)) return;
  DbChange change;
  if (empty_table) {
    bool entered = false;
    for (size_t i = 0; i < s.form.size(); ++i)
      if (buf[i] != blank_value(s, i)) entered = true;
    if (!entered) return;
    DBAPPEND();
  }
  store(s, buf);
  change.commit();
}

}  // namespace

void draw_card_box(int top, int left, int bottom, int right) {
  SHADOW(top + 1, left + 2, bottom + 1, right + 2, 8);
  DISPBOX(top, left, bottom, right, SPACE(9), box_color());
}

void run_card_screen(const CardScreen& s) {
  CardSession session(s.table);
  if (!session.ok()) return;
  if (session.writable()) seed_when_empty(s);

  // The edit buffer (CTEMP of the contact manager, LTEMP of the label
  // manager): one slot per field, then the last search text; it lives for
  // this run.
  std::vector<std::string> buf(s.form.size() + 1);
  std::string& last_search = buf.back();
  last_search = SPACE(30);
  for (;;) {
    DBCOMMIT();
    draw_screen(s);
    int key = INKEY(0);
    MOUSY(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
    switch (key) {
      case K_F1: {
        HelpContext help_context(s.help);
        run_setkey(K_F1);
      } break;
      case 'Q':
      case 'q':
      case K_ESC:
        return;
      case 'A':
      case 'a':
        if (session.writable(true)) add(s, buf);
        break;
      case 'E':
      case 'e':
        if (session.writable(true)) edit(s, buf);
        break;
      case 'D':
      case 'd':
        if (session.writable(true)) delete_card(s.help + 3);
        break;
      case 'S':
      case 's':
        search_cards(s.search, buf[0], last_search);
        break;
      case 'N':
      case 'n':
      case K_PGDN:
        skip_next();
        break;
      case 'P':
      case 'p':
      case K_PGUP:
        skip_previous();
        break;
      default:
        if (s.command) s.command(key);
        break;
    }
  }
}

}  // namespace bx
