#pragma once
// The text editor's record of changes, for taking the last ones back. A
// step is one action of the user (a run of typing on one line counts as
// one); it holds the lines as they were before it and where the cursor
// was. Only the lines a step touches are kept, so a large file costs no
// more than its edits; the oldest steps go when the record grows too big.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "runtime/memotext.h"

namespace bx {

class MemoUndo {
 public:
  struct Cursor {
    int line = 0;
    int col = 0;
  };

  // Starts a step for an action with the cursor where it was. A run of
  // typing (typing true) on the same line, where the last typing left the
  // cursor, goes on in the step before.
  void begin(Cursor at, bool typing = false);
  // The action has ended with the cursor here (where further typing would
  // go on).
  void end(Cursor at);
  // Before line i changes in place, is erased, or after a line was
  // inserted at i.
  void changing(const MemoText& t, size_t i);
  void erasing(const MemoText& t, size_t i);
  void inserted(size_t i);

  // Takes the last step back; the cursor before it, or nothing when the
  // record is empty.
  std::optional<Cursor> undo(MemoText& t);
  // Whether the text differs from the one the record started with.
  bool changed() const { return !steps_.empty() || dropped_; }

 private:
  enum class Kind { kSet, kInsert, kErase };
  struct Op {
    Kind kind;
    size_t line;
    std::string text;  // the line before (kSet, kErase)
    Eol eol = Eol::kNone;
  };
  struct Step {
    Cursor before;
    Cursor after;
    bool typing = false;
    std::vector<Op> ops;
    size_t bytes = 0;
  };
  void trim();

  std::deque<Step> steps_;
  size_t bytes_ = 0;
  bool dropped_ = false;
  bool open_ = false;  // the last step may still take typing
};

}  // namespace bx
