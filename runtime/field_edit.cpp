#include "runtime/field_edit.h"

namespace bx {

FieldEdit::FieldEdit(Picture picture, std::string_view value)
    : pic_(std::move(picture)), buf_(pic_.buffer_of(value)) {
  pos_ = first_edit();
}

int FieldEdit::view_width() const {
  return pic_.scroll > 0 && pic_.scroll < width() ? pic_.scroll : width();
}

int FieldEdit::first_edit() const {
  for (int p = 0; p < width(); ++p)
    if (pic_.editable(p)) return p;
  return 0;
}

int FieldEdit::last_edit() const {
  for (int p = width() - 1; p >= 0; --p)
    if (pic_.editable(p)) return p;
  return 0;
}

int FieldEdit::next_edit(int p) const {
  for (int q = p + 1; q < width(); ++q)
    if (pic_.editable(q)) return q;
  return -1;
}

int FieldEdit::prev_edit(int p) const {
  for (int q = p - 1; q >= 0; --q)
    if (pic_.editable(q)) return q;
  return -1;
}

int FieldEdit::run_end(int p) const {
  while (p + 1 < width() && pic_.editable(p + 1)) ++p;
  return p;
}

void FieldEdit::keep_visible() {
  int view = view_width();
  if (pos_ < offset_) offset_ = pos_;
  if (view > 0 && pos_ >= offset_ + view) offset_ = pos_ - view + 1;
  if (offset_ > width() - view) offset_ = width() - view;
  if (offset_ < 0) offset_ = 0;
}

void FieldEdit::moved() {
  if (!sealed_) clear_pending_ = false;
  keep_visible();
}

void FieldEdit::focus(bool sealed) {
  pos_ = first_edit();
  offset_ = 0;
  sealed_ = sealed;
  clear_pending_ = pic_.clear_first || sealed;
  changed_ = false;
}

void FieldEdit::reload(std::string_view value) {
  buf_ = pic_.buffer_of(value);
  if (pos_ >= width() || !pic_.editable(pos_)) pos_ = first_edit();
  keep_visible();
}

bool FieldEdit::type(char c, bool insert) {
  if (width() == 0) return true;
  char stored = pic_.accept(pos_, c);
  if (stored == 0) return false;
  if (clear_pending_) {
    // "@K": the first typed key replaces the old text instead of editing it.
    for (int p = 0; p < width(); ++p)
      if (pic_.editable(p)) buf_[p] = ' ';
    pos_ = first_edit();
    clear_pending_ = false;
    stored = pic_.accept(pos_, c);
    if (stored == 0) return false;
  }
  if (insert) {
    // Characters move right within the run of editable positions, so that a
    // template's fixed characters stay in place; the run's last one drops.
    for (int p = run_end(pos_); p > pos_; --p) buf_[p] = buf_[p - 1];
  }
  buf_[pos_] = stored;
  changed_ = true;
  int next = next_edit(pos_);
  if (next < 0) {
    keep_visible();
    return true;
  }
  pos_ = next;
  keep_visible();
  return false;
}

void FieldEdit::left() {
  if (int p = prev_edit(pos_); p >= 0) pos_ = p;
  moved();
}

void FieldEdit::right() {
  if (int p = next_edit(pos_); p >= 0) pos_ = p;
  moved();
}

void FieldEdit::home() {
  pos_ = first_edit();
  moved();
}

void FieldEdit::end() {
  // Behind the last character that is not blank, or on the last position.
  int last_text = -1;
  for (int p = 0; p < width(); ++p)
    if (pic_.editable(p) && buf_[p] != ' ') last_text = p;
  if (last_text < 0) {
    pos_ = first_edit();
  } else {
    int next = next_edit(last_text);
    pos_ = next < 0 ? last_edit() : next;
  }
  moved();
}

void FieldEdit::word_left() {
  int p = pos_;
  while (p > 0 && (!pic_.editable(p - 1) || buf_[p - 1] == ' ')) --p;
  while (p > 0 && pic_.editable(p - 1) && buf_[p - 1] != ' ') --p;
  if (pic_.editable(p)) pos_ = p;
  moved();
}

void FieldEdit::word_right() {
  int p = pos_;
  while (p < width() && buf_[p] != ' ') ++p;
  while (p < width() && (buf_[p] == ' ' || !pic_.editable(p))) ++p;
  if (p < width()) pos_ = p;
  moved();
}

void FieldEdit::delete_at(int p) {
  if (width() == 0 || !pic_.editable(p)) return;
  int end = run_end(p);
  for (int q = p; q < end; ++q) buf_[q] = buf_[q + 1];
  buf_[end] = ' ';
  changed_ = true;
}

void FieldEdit::backspace() {
  if (int p = prev_edit(pos_); p >= 0) {
    pos_ = p;
    delete_at(pos_);
  }
  moved();
}

void FieldEdit::del() {
  delete_at(pos_);
  moved();
}

void FieldEdit::del_end() {
  for (int p = pos_; p < width(); ++p)
    if (pic_.editable(p) && buf_[p] != ' ') {
      buf_[p] = ' ';
      changed_ = true;
    }
  moved();
}

void FieldEdit::del_word() {
  if (width() == 0 || !pic_.editable(pos_)) return;
  int end = run_end(pos_);
  int q = pos_;
  while (q <= end && buf_[q] != ' ') ++q;
  while (q <= end && buf_[q] == ' ') ++q;
  for (int i = pos_; i < q; ++i) delete_at(pos_);
  moved();
}

}  // namespace bx
