#include "contacts/labelform.h"

#include <vector>

#include "contacts/labeldef.h"
#include "contacts/labelexpr.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/progress.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {
namespace {

void label_error(int gencode, const char* text, int oscode, std::string_view file) {
  ErrorRecord r;
  r.gencode = gencode;
  r.oscode = oscode;
  r.subsystem = "BASE";
  r.description = text;
  r.filename = std::string(file);
  r.operation = "LABEL FORM";
  r.can_default = true;
  raise_error(r);
}

// How often the screen shows the progress of the echo: more often would
// only send frames that nobody can read.
constexpr int kEchoShowMs = 30;

// Console output on the screen: a line from the cursor, wrapping at the
// right edge, then a new line that scrolls the screen at the bottom.
void echo_line(std::string_view line) {
  int row = ROW();
  int col = COL();
  uint8_t attr = current_colors().standard();
  auto new_line = [&] {
    col = 0;
    if (row < MAXROW())
      ++row;
    else
      SCROLL(0, 0, MAXROW(), MAXCOL(), 1);
  };
  while (!line.empty()) {
    if (col > MAXCOL()) new_line();
    std::string_view part = line.substr(0, static_cast<size_t>(MAXCOL() + 1 - col));
    put_text(row, col, part, attr);
    col += static_cast<int>(part.size());
    line.remove_prefix(part.size());
  }
  new_line();
  SETPOS(row, col);
}

// Labels gathered into rows and printed row by row.
class Sheet {
 public:
  explicit Sheet(const LabelDef& def) : def_(def), rows_(static_cast<size_t>(def.height)) {
    start_row();
  }

  // One label: a value for each of its lines.
  void add(const std::vector<std::string>& values) {
    int cell = def_.width + def_.spaces_between;
    std::vector<std::string> lines;
    for (const auto& v : values) {
      std::string text = PADR(v, def_.width) + SPACE(def_.spaces_between);
      if (!EMPTY(text)) lines.push_back(std::move(text));
    }
    lines.resize(rows_.size(), SPACE(cell));
    for (size_t i = 0; i < rows_.size(); ++i) rows_[i] += lines[i];
    if (++labels_ < def_.across) return;
    for (const auto& r : rows_) emit(RTRIM(r));
    for (int i = 0; i < def_.lines_between; ++i) emit("");
    start_row();
  }

  // Prints a row that is not full; the text of the whole sheet.
  const std::string& finish() {
    if (labels_ > 0)
      for (const auto& r : rows_) emit(r);
    start_row();
    return out_;
  }

 private:
  void start_row() {
    for (auto& r : rows_) r = SPACE(def_.margin);
    labels_ = 0;
  }
  void emit(const std::string& line) {
    out_ += line;
    out_ += "\r\n";
    echo_line(line);
  }

  const LabelDef& def_;
  std::vector<std::string> rows_;
  int labels_ = 0;
  std::string out_;
};

}  // namespace

bool LABEL_FORM(std::string_view file, const std::function<bool()>& while_cond) {
  std::string bytes = MEMOREAD(file);
  if (int e = FERROR()) {
    label_error(EG_OPEN, "Open error", e, file);
    return false;
  }
  std::optional<LabelDef> def = parse_label_definition(bytes);
  std::vector<LabelExpr> content;
  for (int i = 0; def && i < def->height; ++i) {
    std::optional<LabelExpr> e = LabelExpr::compile(def->content[static_cast<size_t>(i)]);
    if (!e) def.reset();
    if (e) content.push_back(std::move(*e));
  }
  if (!def) {
    label_error(EG_CORRUPTION, "Damaged label file", 0, file);
    return false;
  }

  Sheet sheet(*def);
  std::vector<std::string> values(content.size());
  for (DBGOTOP(); !DBEOF(); DBSKIP(1)) {
    flush_screen_every(kEchoShowMs);
    if (!while_cond()) break;
    for (size_t i = 0; i < content.size(); ++i)
      values[i] = content[i].empty() ? std::string() : content[i].eval();
    sheet.add(values);
  }
  const std::string& text = sheet.finish();
  return text.empty() || PRINT_TEXT(text);
}

}  // namespace bx
