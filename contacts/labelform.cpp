#include "contacts/labelform.h"

#include <algorithm>
#include <cstdint>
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

// The printed lines echoed on the screen as console output: each line from
// the cursor, wrapping at the right edge, then a new line that scrolls the
// screen at the bottom. The lines are held back and put on the screen
// together when it is next shown, with one scroll for all of them and only
// the rows that stay on the screen written.
class ConsoleEcho {
 public:
  explicit ConsoleEcho(const std::string& text)
      : text_(text), keep_(static_cast<size_t>(2 * (MAXROW() + 1))) {}

  // The line at [from, from + size) of the text.
  void add(size_t from, size_t size) {
    pending_.push_back({from, size});
    // Lines that two screens' worth of later lines scroll away entirely
    // would be neither drawn nor change the full-screen scroll: only the
    // latest are kept (every line takes at least one row).
    if (pending_.size() >= 2 * keep_) {
      pending_.erase(pending_.begin(), pending_.end() - static_cast<std::ptrdiff_t>(keep_));
    }
  }

  void show() {
    if (pending_.empty()) return;
    const int top = std::min(ROW(), MAXROW());
    const int64_t rows = walk([](int64_t, int, std::string_view) {});
    const int64_t scroll = std::max<int64_t>(0, top + rows - MAXROW());
    if (scroll > 0)
      SCROLL(0, 0, MAXROW(), MAXCOL(), static_cast<int>(std::min<int64_t>(scroll, MAXROW() + 1)));
    uint8_t attr = current_colors().standard();
    walk([&](int64_t row, int col, std::string_view part) {
      if (top + row - scroll >= 0) put_text(static_cast<int>(top + row - scroll), col, part, attr);
    });
    SETPOS(static_cast<int>(top + rows - scroll), 0);
    pending_.clear();
  }

 private:
  struct Line {
    size_t from, size;
  };

  // Hands every part of the held lines to put(row, column, text), the row
  // counted from the cursor's; the rows that the lines take.
  template <typename Put>
  int64_t walk(Put put) const {
    int64_t row = 0;
    int col = COL();
    for (const Line& l : pending_) {
      std::string_view line(text_.data() + l.from, l.size);
      while (!line.empty()) {
        if (col > MAXCOL()) {
          col = 0;
          ++row;
        }
        std::string_view part = line.substr(0, static_cast<size_t>(MAXCOL() + 1 - col));
        put(row, col, part);
        col += static_cast<int>(part.size());
        line.remove_prefix(part.size());
      }
      col = 0;
      ++row;
    }
    return row;
  }

  const std::string& text_;
  const size_t keep_;
  std::vector<Line> pending_;
};

// Labels gathered into rows and printed row by row.
class Sheet {
 public:
  // Room is made for the printout of `labels` labels at once: growing it
  // label by label would copy it over and over.
  Sheet(const LabelDef& def, size_t labels) : def_(def), rows_(static_cast<size_t>(def.height)) {
    const auto across = static_cast<size_t>(std::max(1, def.across));
    const auto line = static_cast<size_t>(def.margin) +
                      across * static_cast<size_t>(def.width + def.spaces_between) + 2;
    const auto lines = static_cast<size_t>(def.height + def.lines_between);
    constexpr size_t kMostRoom = size_t{64} << 20;
    out_.reserve(std::min(kMostRoom, (labels + across - 1) / across * lines * line));
    start_row();
  }

  // One label: a value for each of its lines.
  void add(const std::vector<std::string_view>& values) {
    if (def_.across == 1) return add_alone(values);
    const size_t width = static_cast<size_t>(def_.width);
    const size_t gap = static_cast<size_t>(def_.spaces_between);
    size_t line = 0;
    for (const auto& v : values) {
      std::string_view shown = v.substr(0, width);
      if (EMPTY(shown) || line == rows_.size()) continue;
      std::string& row = rows_[line++];
      row += shown;
      row.append(width - shown.size() + gap, ' ');
    }
    for (; line < rows_.size(); ++line) rows_[line].append(width + gap, ' ');
    if (++labels_ < def_.across) return;
    for (const auto& r : rows_) emit(std::string_view(r).substr(0, r.find_last_not_of(' ') + 1));
    for (int i = 0; i < def_.lines_between; ++i) emit("");
    start_row();
  }

  // Prints a row that is not full; the text of the whole sheet.
  const std::string& finish() {
    if (labels_ > 0)
      for (const auto& r : rows_) emit(r);
    start_row();
    echo_.show();
    return out_;
  }

  // Puts the lines printed so far on the screen.
  void echo() { echo_.show(); }

 private:
  void start_row() {
    for (auto& r : rows_) r.assign(static_cast<size_t>(def_.margin), ' ');
    labels_ = 0;
  }
  // A label that is a row by itself (one across, the common case) goes
  // straight into the printout: the margin and its trimmed line, then the
  // empty lines, as a row of one would print.
  void add_alone(const std::vector<std::string_view>& values) {
    const size_t width = static_cast<size_t>(def_.width);
    size_t line = 0;
    for (const auto& v : values) {
      std::string_view shown = v.substr(0, width);
      if (EMPTY(shown) || line == rows_.size()) continue;
      ++line;
      const size_t from = out_.size();
      if (def_.margin > 0) out_.append(static_cast<size_t>(def_.margin), ' ');
      out_ += shown.substr(0, shown.find_last_not_of(' ') + 1);
      echo_.add(from, out_.size() - from);
      out_ += "\r\n";
    }
    for (; line < rows_.size(); ++line) emit("");
    for (int i = 0; i < def_.lines_between; ++i) emit("");
  }
  void emit(std::string_view line) {
    echo_.add(out_.size(), line.size());
    out_ += line;
    out_ += "\r\n";
  }

  const LabelDef& def_;
  std::vector<std::string> rows_;
  int labels_ = 0;
  std::string out_;
  ConsoleEcho echo_{out_};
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

  Sheet sheet(*def, static_cast<size_t>(std::max(0L, LASTREC())));
  // The values of a record's lines: views of its fields where they can be.
  std::vector<std::string> rooms(content.size());
  std::vector<std::string_view> values(content.size());
  long record = 0;
  for (DBGOTOP(); !DBEOF(); DBSKIP(1)) {
    // The clock is asked every 64 records: reading the local time costs
    // more than a label, and 64 labels take well under a millisecond.
    if (record++ % 64 == 0 && flush_due(kEchoShowMs)) {
      sheet.echo();
      flush_screen();
    }
    if (!while_cond()) break;
    for (size_t i = 0; i < content.size(); ++i) values[i] = content[i].eval(rooms[i]);
    sheet.add(values);
  }
  const std::string& text = sheet.finish();
  return text.empty() || PRINT_TEXT(text);
}

}  // namespace bx
