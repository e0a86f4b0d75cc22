#include "engine/view.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "engine/tty_keys.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/host_clock.h"
#include "platform/pc_keys.h"
#include "platform/tty_terminal.h"

namespace bx::engine {
namespace {

constexpr size_t kFlushAt = 4096;

std::string row_text(const CellGrid& cells, int row) {
  std::string s;
  for (int c = 0; c < kCols; ++c)
    s += static_cast<char>(cells[static_cast<size_t>(row * kCols + c)].ch);
  size_t end = s.find_last_not_of(" \0", std::string::npos, 2);
  s.erase(end == std::string::npos ? 0 : end + 1);
  for (char& ch : s)
    if (ch == '\0') ch = ' ';
  return s;
}

}  // namespace

ConsoleView::ConsoleView(int console_out, Terminal* terminal, Terminal* lent)
    : out_(console_out), out_tty_(isatty(console_out) != 0), given_(terminal), lent_(lent) {
  if (given_ == nullptr && out_tty_) {
    tty_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty_fd_ >= 0) keys_ = std::make_unique<TtyKeys>(tty_fd_);
  }
}

ConsoleView::~ConsoleView() {
  flush();
  if (full_ && screen_ == lent_ && lent_ != nullptr) lent_->suspend();
  own_.reset();
  keys_.reset();
  if (tty_fd_ >= 0) close(tty_fd_);
}

void ConsoleView::write_out(std::string_view bytes) {
  pending_ += bytes;
  if (pending_.size() >= kFlushAt) flush();
}

void ConsoleView::flush() {
  if (pending_.empty()) return;
  write_all(out_, pending_);
  pending_.clear();
}

void ConsoleView::text(std::string_view cp437) {
  if (!out_tty_) {
    write_out(cp437);
    return;
  }
  std::string utf8;
  for (char c : cp437) {
    auto b = static_cast<uint8_t>(c);
    switch (b) {
      case 0x07:
      case 0x08:
      case 0x0A:
      case 0x0D:
        utf8 += c;
        break;
      case 0x00:
        utf8 += ' ';
        break;
      default:
        utf8 += cp437_utf8(b);
        break;
    }
  }
  write_out(utf8);
}

bool ConsoleView::has_keyboard() const {
  return given_ != nullptr || keys_ != nullptr;
}

void ConsoleView::note_lines_shown(const CellGrid& cells, const CursorState& cursor) {
  shown_rows_.clear();
  for (int r = 0; r <= cursor.row && r < kRows; ++r) shown_rows_.push_back(row_text(cells, r));
}

void ConsoleView::enter_full_screen(const CellGrid& cells, const CursorState& cursor) {
  if (full_ || full_failed_) return;
  flush();
  if (given_ != nullptr) {
    screen_ = given_;
  } else if (lent_ != nullptr) {
    if (keys_) keys_->restore();
    // The frame first, so that taking the terminal back shows it at once.
    lent_->present(cells, cursor);
    lent_->resume();
    screen_ = lent_;
  } else if (tty_fd_ >= 0) {
    if (keys_) keys_->restore();
    own_ = make_tty_terminal(tty_fd_);
    screen_ = own_.get();
  } else {
    full_failed_ = true;
    return;
  }
  full_ = true;
  try {
    show(cells, cursor);
  } catch (const std::exception&) {
    // A terminal the backend cannot drive (TERM unset or unknown): the
    // program goes on in lines, and its screen is printed when it ends.
    own_.reset();
    screen_ = nullptr;
    full_ = false;
    full_failed_ = true;
  }
}

void ConsoleView::show(const CellGrid& cells, const CursorState& cursor) {
  if (full_ && screen_ != nullptr && !suspended_) screen_->present(cells, cursor);
}

ConsoleView::Key ConsoleView::key(int timeout_ms) {
  flush();
  Terminal* from = full_ ? screen_ : given_;
  if (from != nullptr) {
    InputEvent ev = from->wait_input(timeout_ms);
    if (ev.kind == InputEvent::kKey) return Key{Key::kKey, ev.pc ? ev.pc : pc_key(ev.key), ev.key};
    if (ev.kind == InputEvent::kEnd) return Key{Key::kEnd, 0, 0, ev.key};
    return {};
  }
  if (keys_) {
    TtyKeys::Event ev = keys_->next(timeout_ms);
    if (ev.kind == TtyKeys::Event::kKey) return Key{Key::kKey, ev.pc, ev.key};
    if (ev.kind == TtyKeys::Event::kEnd) return Key{Key::kEnd, 0, 0, ev.status};
    return {};
  }
  return Key{Key::kNoInput};
}

int64_t ConsoleView::local_ms() {
  if (given_ != nullptr) return given_->local_ms();
  return local_wall_ms();
}

void ConsoleView::suspend() {
  flush();
  suspended_ = true;
  if (full_ && screen_ != nullptr) screen_->suspend();
  if (keys_) keys_->restore();
}

void ConsoleView::resume() {
  suspended_ = false;
  if (full_ && screen_ != nullptr) screen_->resume();
}

void ConsoleView::finish(const CellGrid& cells, const CursorState& cursor, bool addressed) {
  flush();
  if (full_ && screen_ == lent_ && lent_ != nullptr) lent_->suspend();
  own_.reset();
  screen_ = nullptr;
  full_ = false;
  if (keys_) keys_->restore();
  if (!addressed) return;
  int last = -1;
  for (int r = 0; r < kRows; ++r)
    if (!row_text(cells, r).empty()) last = r;
  if (last < 0) return;
  if (cursor.row > last) last = cursor.row;
  int first = 0;
  while (first <= last && static_cast<size_t>(first) < shown_rows_.size() &&
         shown_rows_[static_cast<size_t>(first)] == row_text(cells, first))
    ++first;
  for (int r = first; r <= last; ++r) {
    text(row_text(cells, r));
    write_out(out_tty_ ? "\n" : "\r\n");
  }
  flush();
}

}  // namespace bx::engine
