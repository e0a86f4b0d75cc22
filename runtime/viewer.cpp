#include "runtime/viewer.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "dos/drives.h"
#include "platform/cp437.h"
#include "platform/textpieces.h"
#include "runtime/error.h"
#include "runtime/host_text.h"
#include "runtime/keyboard.h"
#include "runtime/rt_part.h"
#include "runtime/screen.h"
#include "runtime/text_search.h"

namespace bx {
namespace {

constexpr int kTabStop = 8;
constexpr int kCtrlL = 12;

// The file's start tells whether it is UTF-8 text: the whole file is never
// read, so that a file of any size opens at once.
bool utf8_file(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
  return is_utf8_text(head, true);
}

struct Viewer {
  TextPieces file;
  int top = 0, left = 0, rows = 1, cols = 1;
  uint8_t text_attr = 0x07, bar_attr = 0x70;
  std::string exit_keys;
  bool browse = false;
  int col_step = 1;
  int margin = 128;
  bool utf8 = false;  // shown through the code page, "?" for what it lacks

  int64_t first = 0;  // where the window's top line starts
  int bar = 0;        // window row of the current line
  int hoff = 0;       // columns scrolled off to the left

  int status_row = -1;  // FT_DFSTATUS: the row of the name and position
  std::string name;     // CP437
  std::string note;     // said on the status line until the next key

  // Starts of the lines shown, and of the line after them (or -1).
  std::vector<int64_t> shown;
  int64_t after = -1;

  void layout() {
    shown.clear();
    int64_t p = first;
    while (static_cast<int>(shown.size()) < rows && file.has_line(p)) {
      shown.push_back(p);
      p = file.next(p);
    }
    after = static_cast<int>(shown.size()) == rows && p < file.size() ? p : -1;
    bar = std::clamp(bar, 0, std::max(0, static_cast<int>(shown.size()) - 1));
  }

  std::string visible(const std::string& bytes) const {
    std::string out;
    for (char c : bytes) {
      if (c == '\t')
        out.resize((out.size() / kTabStop + 1) * kTabStop, ' ');
      else
        out += c;
    }
    if (static_cast<int>(out.size()) <= hoff) return std::string(static_cast<size_t>(cols), ' ');
    out = out.substr(static_cast<size_t>(hoff), static_cast<size_t>(cols));
    out.resize(static_cast<size_t>(cols), ' ');
    return out;
  }

  void draw() {
    layout();
    DISPBEGIN();
    for (int r = 0; r < rows; ++r) {
      bool has = r < static_cast<int>(shown.size());
      std::string text = std::string(cols, ' ');
      if (has) {
        std::string bytes = file.line(shown[static_cast<size_t>(r)]);
        text = visible(utf8 ? utf8_to_cp437(bytes) : bytes);
      }
      put_text(top + r, left, text, !browse && has && r == bar ? bar_attr : text_attr);
    }
    draw_status();
    SETPOS(top + bar, left);
    DISPEND();
  }

  // Where the window stands in the file, as far as the bottom line goes.
  std::string position() const {
    if (first == 0 && after < 0) return "All";
    if (first == 0) return "Top";
    if (after < 0) return "End";
    return std::to_string(after * 100 / std::max<int64_t>(1, file.size())) + "%";
  }

  void draw_status() {
    if (status_row < 0) return;
    std::string right = position() + " ";
    std::string shown = " " + (note.empty() ? name : note);
    int room = std::max(0, cols - static_cast<int>(right.size()));
    shown.resize(static_cast<size_t>(room), ' ');
    put_text(status_row, left, shown + right, bar_attr);
  }

  // Looks for the text from the line after the current one on, round the
  // end of the file; the line found becomes the current one.
  void find(bool ask) {
    int row = status_row >= 0 ? status_row : top + rows - 1;
    std::optional<std::string> needle = text_to_find(ask, row, left, left + cols - 1, utf8, note);
    if (!needle) return;
    int64_t from = shown.empty() ? 0 : shown[static_cast<size_t>(browse ? 0 : bar)];
    bool wrapped = false;
    for (int64_t p = from;;) {
      p = file.next(p);
      if (p >= file.size()) {
        p = 0;
        wrapped = true;
      }
      if (find_text(file.line(p), *needle) != std::string_view::npos) {
        first = p;
        bar = 0;
        layout();
        if (wrapped) note = "Search wrapped";
        return;
      }
      if (p == from) break;
    }
    note = "Not found";
  }

  void wheel(int dir) {
    for (int i = 0; i < 3; ++i)
      if (!(dir < 0 ? scroll_up() : scroll_down())) break;
  }

  bool scroll_down() {
    if (after < 0) return false;
    first = file.next(first);
    layout();
    return true;
  }
  bool scroll_up() {
    if (first == 0) return false;
    first = file.prev(first);
    layout();
    return true;
  }
  void down() {
    if (!browse && bar + 1 < static_cast<int>(shown.size())) {
      ++bar;
      return;
    }
    scroll_down();
  }
  void up() {
    if (!browse && bar > 0) {
      --bar;
      return;
    }
    scroll_up();
  }
  void page_down() {
    for (int i = 0; i < rows; ++i)
      if (!scroll_down()) {
        if (!browse) bar = static_cast<int>(shown.size()) - 1;
        break;
      }
  }
  void page_up() {
    for (int i = 0; i < rows; ++i)
      if (!scroll_up()) {
        bar = 0;
        break;
      }
  }
  void to_end() {
    int64_t last = file.last();
    first = last;
    int n = 0;
    while (n < rows - 1 && first > 0) {
      first = file.prev(first);
      ++n;
    }
    layout();
    bar = browse ? 0 : n;
  }
};

// The viewer set up by FT_DFSETUP, a part of the runtime state.
struct OpenViewer {
  std::unique_ptr<Viewer> viewer;
};

std::unique_ptr<Viewer>& open_viewer() {
  return rt_part<OpenViewer>().viewer;
}

}  // namespace

int FT_DFSETUP(std::string_view file, int top, int left, int bottom, int right, int first_line,
               uint8_t text_attr, uint8_t bar_attr, std::string_view exit_keys, bool browse,
               int col_step, int right_margin, int buffer_size) {
  FT_DFCLOSE();
  auto host = dos::to_host(file);
  if (!host) return 3;
  auto v = std::make_unique<Viewer>();
  int err = v->file.open(*host, buffer_size, right_margin);
  if (err != 0) return err;
  v->utf8 = utf8_file(*host);
  v->top = top;
  v->left = left;
  v->rows = std::max(1, bottom - top + 1);
  v->cols = std::max(1, right - left + 1);
  v->text_attr = text_attr;
  v->bar_attr = bar_attr;
  v->exit_keys = std::string(exit_keys);
  v->browse = browse;
  v->col_step = std::max(1, col_step);
  v->margin = std::max(1, right_margin);
  for (int i = 1; i < first_line && v->file.has_line(v->first); ++i) {
    int64_t n = v->file.next(v->first);
    if (!v->file.has_line(n)) break;
    v->first = n;
  }
  open_viewer() = std::move(v);
  return 0;
}

void FT_DFSTATUS(int row, std::string_view name) {
  Viewer* v = open_viewer().get();
  if (v == nullptr) return;
  v->status_row = row;
  v->name = std::string(name);
}

int FT_DISPFIL() {
  Viewer* v = open_viewer().get();
  if (v == nullptr) return 0;
  v->layout();
  for (;;) {
    v->draw();
    int key = INKEY(0);
    v->note.clear();
    if (SETKEY(key) != nullptr) {
      run_setkey(key, KeyCall{PROCNAME(0), PROCLINE(0), {}});
      continue;
    }
    if (key == K_ENTER || key == K_ESC) return key;
    if (key > 0 && key < 256 && v->exit_keys.find(static_cast<char>(key)) != std::string::npos)
      return key;
    // less's keys for searching, and the editor's.
    if (key == K_F7 || key == '/') {
      v->find(true);
      continue;
    }
    if (key == shift_fkey(7) || key == 'n' || key == kCtrlL) {
      v->find(false);
      continue;
    }
    switch (key) {
      case K_WHEEL_UP:
        v->wheel(-1);
        break;
      case K_WHEEL_DOWN:
        v->wheel(1);
        break;
      case K_DOWN:
        v->down();
        break;
      case K_UP:
        v->up();
        break;
      case K_PGDN:
        v->page_down();
        break;
      case K_PGUP:
        v->page_up();
        break;
      case K_HOME:
      case K_CTRL_PGUP:
        v->first = 0;
        v->bar = 0;
        v->hoff = 0;
        break;
      case K_END:
      case K_CTRL_PGDN:
        v->to_end();
        break;
      case K_LEFT:
        v->hoff = std::max(0, v->hoff - v->col_step);
        break;
      case K_RIGHT:
        v->hoff = std::min(std::max(0, v->margin - v->cols), v->hoff + v->col_step);
        break;
      default:
        break;
    }
  }
}

void FT_DFCLOSE() {
  open_viewer().reset();
}

}  // namespace bx
