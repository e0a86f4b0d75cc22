#pragma once
// The record screen of the contact and the label manager: one record of
// their table at a time in a box, a command line on row 24 (with mouse hot
// spots), and the commands Add, Edit, Delete, Search, Next and Previous
// that both have. Each manager describes its screen and adds commands of
// its own.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contacts/cardfile.h"

namespace bx {

// An entry field of the add and edit form, in the order of the table's
// fields. With a label, the label stands at (row, col) and the field one
// column after its end; without one the field starts at (row, col).
struct CardField {
  std::string label;
  int row = 0;
  int col = 0;
  std::string picture;
};

// A word of the command line that a click can stand for: the mouse hot
// spot over the word gives its initial letter.
struct HotWord {
  int col;
  std::string word;
};

struct CardScreen {
  CardTable table;
  // A table found empty at the start gets this record (field, value).
  std::vector<std::pair<std::string, std::string>> sample;
  // Draws the screen after the title, the record box and the current
  // record (the box, rows top-bottom and columns left-right).
  std::string title;
  int top = 0, left = 0, bottom = 0, right = 0;
  std::function<void()> draw_record;
  // The command line at row 24 from command_col, and its words.
  int command_col = 0;
  std::string commands;
  std::vector<HotWord> hot_words;
  std::vector<CardField> form;
  // "F10 accept, ESCAPE abort" at row 24 from footer_col between runs of
  // blanks that cover the command line.
  int footer_col = 0, footer_before = 0, footer_after = 0;
  // Help context of the record screen; those of the add form, the edit form
  // and the delete question follow it.
  int help = 0;
  CardSearch search;
  // Acts on the keys of the screen's own commands (others do nothing).
  std::function<void(int key)> command;
};

// A borderless box of blanks in the record box colour with its shadow.
void draw_card_box(int top, int left, int bottom, int right);

// Runs the screen until Q, q or Esc: opens the table (CardSession), adds
// the sample record to an empty table, and leaves with the table closed,
// work area 1 selected and the index erased.
void run_card_screen(const CardScreen& screen);

}  // namespace bx
