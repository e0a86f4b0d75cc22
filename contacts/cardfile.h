#pragma once
// The record work of the contact and the label manager: a table of their
// own in work area 2, kept in the order of one field while they run;
// stepping through it, the delete question, the search and their forms.
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tables.h"

namespace bx {

// A manager's table and the temporary index that orders it.
struct CardTable {
  std::string file;   // "CONTACT.DBF"
  DbStruct fields;    // created with these when missing
  std::string index;  // "CONTACT.NAM", built afresh, erased on leaving
  std::string key;    // field name
};

// For the length of a manager's run: opens the table exclusively in work
// area 2 (creating it when missing), builds its index afresh as the
// controlling order and goes to the first record. On leaving, also when an
// error unwinds the screen, the table is closed, work area 1 (the menu
// table) is selected again and the index file erased.
class CardSession {
 public:
  explicit CardSession(const CardTable& table);
  ~CardSession() noexcept(false);
  CardSession(const CardSession&) = delete;
  CardSession& operator=(const CardSession&) = delete;

  // False when the table could not be opened or lacks one of its fields;
  // the user has been told why.
  bool ok() const { return ok_; }
  // False for a table that takes no change (its code page cannot be
  // written: the user was told at the start, and is told again with
  // tell_why).
  bool writable(bool tell_why = false) const;

 private:
  const CardTable& table_;
  bool ok_ = false;
  bool writable_ = false;
  int unwinding_ = std::uncaught_exceptions();
};

// Colours of the record screens.
std::string box_color();      // the record box and its labels
std::string field_color();    // entry fields
std::string command_color();  // the command line on row 24

// Runs the form on GETLIST with the cursor on and help context help, F10
// accepting as PgDn does unless f10_accepts is false; clears GETLIST. True
// unless it ended with Esc.
bool read_card_form(int help, bool f10_accepts = true);

// Next and Previous of the record screens: Next past the last record stays
// on the last; Previous before the first stays on the first.
void skip_next();
void skip_previous();

// Whether the pointer is on a record (not the empty place of an empty
// table).
bool on_card();

// Asks "Press Y to delete record, ..." (help context help); on Y or y
// removes the current record from the file and goes to the first record.
void delete_card(int help);

// The search of a record screen. The box asks for a part of a text; the
// text the user accepts is looked for, without regard to case, in the
// fields named. The same text as last time goes on after the current
// record; another text starts at the first record. Without a match the
// user is told and the pointer goes to the first record.
struct CardSearch {
  std::string question;  // first line of the box
  std::string picture;   // of the entry field
  int help_entry = 0;
  int help_none = 0;
  std::vector<std::string> fields;
};
// entry: the buffer slot the field edits; last: the last search text,
// which lives for one run of the manager.
void search_cards(const CardSearch& search, std::string& entry, std::string& last);

// Asks for a file name in a box: the question, and on the line below it an
// entry field with room for a full path, starting with initial; F2 opens
// the file picker, whose choice replaces the name. The name trimmed, or
// nothing after Esc.
std::optional<std::string> ask_card_file(const std::string& question, const std::string& initial,
                                         int help);

}  // namespace bx
