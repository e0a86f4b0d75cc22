#pragma once
// Label sheets of today's printers (A4 and Letter stock with labels in a
// grid) as a PDF document: the labels the label printer forms for the one
// across definition, in a monospaced font, one label a cell.
#include <functional>
#include <string>
#include <vector>

namespace bx {

// A sheet of labels, in millimetres. Adding stock means adding a row to
// sheet_layouts().
struct SheetLayout {
  std::string name;  // as the label type list shows it (19 characters)
  double page_w = 0, page_h = 0;
  int across = 0, down = 0;
  double left = 0, top = 0;         // corner of the first label
  double pitch_x = 0, pitch_y = 0;  // from one label to the next
  double label_w = 0, label_h = 0;
};

const std::vector<SheetLayout>& sheet_layouts();

// The labels of the current table's records from the first in its order,
// each as its lines (code page 437) the way the label printer forms them:
// a blank line dropped and the lines below moved up. Before each record
// while_cond is asked; false ends the list.
std::vector<std::vector<std::string>> label_texts(const std::function<bool()>& while_cond);

// The labels on as many sheets as they fill, as a PDF document (empty when
// there is no label or the document could not be made). Lines are UTF-8.
std::string label_sheet_pdf(const SheetLayout& sheet,
                            const std::vector<std::vector<std::string>>& labels);

}  // namespace bx
