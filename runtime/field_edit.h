#pragma once
// The text of one entry field while it is edited: the buffer, the cursor,
// the "first key clears" state and the columns shown through a scrolling
// window. No screen or keyboard here; the form reader drives it.
#include <string>
#include <string_view>

#include "runtime/picture.h"

namespace bx {

class FieldEdit {
 public:
  FieldEdit(Picture picture, std::string_view value);

  const std::string& buffer() const { return buf_; }
  const Picture& picture() const { return pic_; }
  int pos() const { return pos_; }
  int width() const { return static_cast<int>(buf_.size()); }
  // Columns shown on the screen and the first buffer position shown.
  int view_width() const;
  int offset() const { return offset_; }
  bool changed() const { return changed_; }

  // The cursor enters the field: first editable position, and a "@K" field
  // clears on its first typed key. A sealed field clears on its first typed
  // key even after cursor moves.
  void focus(bool sealed = false);
  // Takes a new value (after an action outside the field changed the
  // variable), keeping the cursor where it can stay.
  void reload(std::string_view value);
  void mark_saved() { changed_ = false; }

  // Types a character in insert or overwrite mode. Returns true when the
  // character went into the last position, so that the field is full.
  // A character the picture refuses changes nothing.
  bool type(char c, bool insert);
  void left();
  void right();
  void home();
  void end();
  void word_left();
  void word_right();
  void backspace();
  void del();
  void del_end();   // blanks from the cursor to the end
  void del_word();  // the word right of the cursor

 private:
  int first_edit() const;
  int last_edit() const;
  int next_edit(int p) const;  // -1 when none
  int prev_edit(int p) const;  // -1 when none
  int run_end(int p) const;    // last editable position of p's run
  void delete_at(int p);
  void moved();
  void keep_visible();

  Picture pic_;
  std::string buf_;
  int pos_ = 0;
  int offset_ = 0;
  bool clear_pending_ = false;
  bool sealed_ = false;
  bool changed_ = false;
};

}  // namespace bx
