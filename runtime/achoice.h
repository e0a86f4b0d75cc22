#pragma once
// The list picker: items in a window, one highlighted in the enhanced
// colour, moved with the cursor keys; a key routine decides about every
// other key.
#include <functional>
#include <string>
#include <vector>

namespace bx {

// Modes the key routine is called with, and its answers.
enum AchoiceMode { AC_IDLE = 0, AC_HITTOP = 1, AC_HITBOTTOM = 2, AC_EXCEPT = 3, AC_NOITEM = 4 };
enum AchoiceAnswer { AC_ABORT = 0, AC_SELECT = 1, AC_CONT = 2, AC_GOTO = 3 };

// Called with the mode, the highlighted item (from 1) and its row within
// the window (from 0); LASTKEY() is the key in mode AC_EXCEPT.
using AchoiceFunc = std::function<int(int mode, int item, int row)>;

// Which items can be chosen: all, none, or one flag per item (items
// without a flag can be chosen).
class Selectable {
 public:
  // Implicit, so that a call reads ACHOICE(..., items, true, ...).
  Selectable(bool all) : all_(all) {}
  Selectable(const std::vector<bool>& each) : each_(&each) {}
  bool operator()(size_t i) const {
    if (each_ == nullptr) return all_;
    return i >= each_->size() || (*each_)[i];
  }

 private:
  bool all_ = true;
  const std::vector<bool>* each_ = nullptr;
};

// Shows the items in the window rows top..bottom, columns left..right and
// lets the user choose one; returns its number (from 1), or 0 when the
// picker was left without a choice. The start item is shown on window row
// start_row (from 0) where the list allows it.
//
// Keys: Up, Down (wrapping at the ends while the runtime's "wrap" switch is
// on), PgUp, PgDn, Home and Ctrl-PgUp (first item), End and Ctrl-PgDn (last
// item), Ctrl-Home and Ctrl-End (first and last item in the window), the
// mouse wheel (three items). Keys with a SETKEY action run it. Every other
// key goes to the key routine in mode AC_EXCEPT; without one, Enter
// chooses, Esc, Left and Right leave, and a character moves to the next
// item that begins with it (characters typed quickly one after another,
// to the next that begins with them all).
int ACHOICE(int top, int left, int bottom, int right, const std::vector<std::string>& items,
            const Selectable& selectable = true, const AchoiceFunc& func = nullptr, int start = 1,
            int start_row = 0);

// Items made when they are needed: how many there are and the text of item
// i (from 0). The picker asks for the items in its window and, for a typed
// character, for items until one begins with it; a long list never has
// all of its texts at once.
struct AchoiceItems {
  int count = 0;
  std::function<std::string(int i)> text;
};
int ACHOICE(int top, int left, int bottom, int right, const AchoiceItems& items,
            const Selectable& selectable = true, const AchoiceFunc& func = nullptr, int start = 1,
            int start_row = 0);

}  // namespace bx
