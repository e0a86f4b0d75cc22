#pragma once
// Pictures of entry fields: the functions after "@" ("!" upper case, "A"
// letters only, "K" the first typed key clears the field, "S n" a window of
// n columns that scrolls) and a template whose mask characters (9 # A N X !
// L Y) take typed characters while every other character stays fixed.
#include <string>
#include <string_view>

namespace bx {

struct Picture {
  bool upper = false;        // "@!": letters become upper case
  bool alpha = false;        // "@A": letters only
  bool clear_first = false;  // "@K"
  int scroll = 0;            // "@S n": columns shown, 0 for the whole field
  std::string tmpl;          // template; empty for none

  static Picture parse(std::string_view picture);

  // Whether position pos (from 0) takes typed characters. Positions beyond
  // the template take any character.
  bool editable(int pos) const;
  // The character that typing c at pos stores, or 0 when c is refused there.
  char accept(int pos, char c) const;
  // The field's width for a variable of the given length: a template widens
  // the field to its own length, a longer variable keeps its length.
  int width(int var_len) const;
  // The variable's text as the field holds it: padded to the width, with the
  // template's fixed characters in their places.
  std::string buffer_of(std::string_view var) const;
};

}  // namespace bx
