#pragma once
// The small entry forms of the main screen (password, launch prompts, a
// first category): their field colours and how they are read.
#include <string>

#include "runtime/forms.h"

namespace bx {

// Fields in the unselected buttons' colours, the field being edited in the
// selected button's.
std::string entry_colours();
// Reads the fields on GETLIST with the cursor shown (in the insert mode's
// shape), then empties GETLIST and puts the cursor back.
ReadResult read_entry();

}  // namespace bx
