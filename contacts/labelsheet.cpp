#include "contacts/labelsheet.h"

#include <algorithm>

#include "contacts/labeldef.h"
#include "contacts/labelexpr.h"
#include "platform/pdf_text.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPadMm = 2.0;       // inside a label, on every side
constexpr double kMaxSizePt = 10.0;  // the font at most
constexpr double kLineSpacing = 1.2;

}  // namespace

const std::vector<SheetLayout>& sheet_layouts() {
  static const std::vector<SheetLayout> layouts = {
      // 2 5/8 x 1 inch, 3 x 10 on Letter (the 5160 kind).
      {"Letter 3x10 (5160)", 215.9, 279.4, 3, 10, 4.7625, 12.7, 69.85, 25.4, 66.675, 25.4},
      // 4 x 2 inch, 2 x 5 on Letter (the 5163 kind).
      {"Letter 2x5 (5163)", 215.9, 279.4, 2, 5, 3.96875, 12.7, 106.3625, 50.8, 101.6, 50.8},
      // 63.5 x 38.1 mm, 3 x 7 on A4 (the L7160 kind).
      {"A4 3x7 (L7160)", 210.0, 297.0, 3, 7, 7.2, 15.15, 66.04, 38.1, 63.5, 38.1},
      // 99.1 x 38.1 mm, 2 x 7 on A4 (the L7163 kind).
      {"A4 2x7 (L7163)", 210.0, 297.0, 2, 7, 4.65, 15.15, 101.6, 38.1, 99.1, 38.1},
  };
  return layouts;
}

std::vector<std::vector<std::string>> label_texts(const std::function<bool()>& while_cond) {
  std::vector<std::vector<std::string>> labels;
  std::optional<LabelDef> def = parse_label_definition(label_definition(1));
  std::vector<LabelExpr> content;
  for (int i = 0; def && i < def->height; ++i)
    if (auto e = LabelExpr::compile(def->content[static_cast<size_t>(i)])) content.push_back(*e);
  for (DBGOTOP(); !DBEOF(); DBSKIP(1)) {
    if (!while_cond()) break;
    std::vector<std::string> lines;
    for (const LabelExpr& e : content) {
      std::string text = RTRIM(PADR(e.empty() ? std::string() : e.eval(), def->width));
      if (!text.empty()) lines.push_back(std::move(text));
    }
    labels.push_back(std::move(lines));
  }
  return labels;
}

std::string label_sheet_pdf(const SheetLayout& sheet,
                            const std::vector<std::vector<std::string>>& labels) {
  if (labels.empty() || sheet.across < 1 || sheet.down < 1) return {};
  PdfText pdf(sheet.page_w * kPointsPerMm, sheet.page_h * kPointsPerMm);
  // One size for the whole job: the longest line and five lines fit a
  // label inside its padding.
  size_t longest = 1;
  for (const auto& l : labels)
    for (const auto& line : l) longest = std::max(longest, line.size());
  double inner_w = (sheet.label_w - 2 * kPadMm) * kPointsPerMm;
  double inner_h = (sheet.label_h - 2 * kPadMm) * kPointsPerMm;
  int lines = 5;
  double size = std::min({kMaxSizePt, inner_w / (static_cast<double>(longest) * pdf.char_width()),
                          inner_h / (lines * kLineSpacing)});
  double step = size * kLineSpacing;
  double block = lines * step;
  int per_page = sheet.across * sheet.down;
  for (size_t i = 0; i < labels.size(); ++i) {
    int cell = static_cast<int>(i % static_cast<size_t>(per_page));
    if (i > 0 && cell == 0) pdf.next_page();
    double x = (sheet.left + (cell % sheet.across) * sheet.pitch_x + kPadMm) * kPointsPerMm;
    double top = (sheet.top + (cell / sheet.across) * sheet.pitch_y) * kPointsPerMm;
    // The five lines stand in the middle of the label's height.
    double y = top + (sheet.label_h * kPointsPerMm - block) / 2 + size;
    for (const auto& line : labels[i]) {
      pdf.text(x, y, size, line);
      y += step;
    }
  }
  return pdf.finish();
}

}  // namespace bx
