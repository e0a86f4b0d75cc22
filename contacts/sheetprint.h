#pragma once
#include "contacts/labelsheet.h"

namespace bx {
// The label manager's printing on sheet stock: asks for a PDF file to
// write (an empty name prints on the printer, which takes PDF), and makes
// the labels of every record, from the first in postal-code order, until
// Esc is pressed.
void print_label_sheet(const SheetLayout& sheet);
}  // namespace bx
