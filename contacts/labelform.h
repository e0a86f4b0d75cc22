#pragma once
// The label printer: the records of the current table, from the first in
// its order, printed as the labels of a definition file (contacts/
// labeldef.h) on the printer PRN and echoed on the screen from the cursor.
//
// Each of the first `height` content lines gives one line of a label: its
// value cut or padded to the label width and followed by the spaces
// between labels. A line that comes out all blank is dropped and the lines
// below move up; blank lines fill the label up again at the bottom. The
// labels of a row stand side by side after the left margin. A full row is
// printed with trailing blanks removed, each line ending in CR LF, followed
// by the blank lines between rows; a last row that is not full is printed
// untrimmed and without blank lines after it. No page breaks.
#include <functional>
#include <string>
#include <string_view>

namespace bx {

// Prints the labels. Before each record while_cond is asked; false ends
// the printing, and the labels formed so far are still printed. A
// definition file that cannot be read or is damaged and a printer that
// fails are run-time errors (false when the error handler settles them);
// so is a content line that names no field of the table.
bool LABEL_FORM(std::string_view file, const std::function<bool()>& while_cond);

}  // namespace bx
