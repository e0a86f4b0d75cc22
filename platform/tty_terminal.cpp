#include "platform/tty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/host_clock.h"
#include "platform/keydecode.h"
#include "platform/terminfo.h"
#include "platform/tty_input.h"
#include "platform/tty_paint.h"
#include "platform/tty_signals.h"
#include "platform/tty_style.h"

namespace bx {
namespace {

constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";
// DECSCUSR: the PC's blinking underline for typing over, a blinking block
// for inserting; 0 gives back the user's own cursor.
constexpr std::string_view kCursorNormal = "\x1b[3 q";
constexpr std::string_view kCursorInsert = "\x1b[1 q";
constexpr std::string_view kCursorDefault = "\x1b[0 q";

void write_all(int fd, std::string_view s) {
  while (!s.empty()) {
    ssize_t w = write(fd, s.data(), s.size());
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    s.remove_prefix(static_cast<size_t>(w));
  }
}

class TtyTerminal : public Terminal {
 public:
  TtyTerminal(int fd, bool own_fd) : fd_(fd), own_fd_(own_fd), input_(fd) { probe(); }
  ~TtyTerminal() override;

  void present(const CellGrid& cells, const CursorState& cursor) override;
  InputEvent wait_input(int timeout_ms) override;
  void discard_input() override;
  int64_t local_ms() override;
  bool has_colour() override { return depth_ != ColourDepth::kMono; }
  bool has_mouse() override { return mouse_capable_; }
  void enable_mouse(bool on) override;
  void suspend() override;
  void resume() override;
  void console_line(std::string_view utf8) override;

 private:
  void probe();
  void take_over();
  void give_back(bool at_end);
  void enter();
  void handle_signals();
  void apply_size();
  void draw();
  void show_notice();
  void emit(std::string_view s) { write_all(fd_, s); }
  bool ended_empty() const {
    return cursor_.row == 0 && cursor_.col == 0 &&
           std::all_of(frame_.begin(), frame_.end(), [](const Cell& c) { return c.ch == ' '; });
  }
  std::optional<InputEvent> next_buffered_event();

  int fd_;
  bool own_fd_;
  std::string term_name_;
  TermInfo info_;
  ColourDepth depth_ = ColourDepth::kMono;
  bool mouse_capable_ = false;
  bool cursor_shapes_ = false;

  std::optional<TtyPaint> paint_;
  termios normal_{};
  termios raw_{};
  std::string restore_;

  bool started_ = false;
  bool suspended_ = false;
  bool mouse_on_ = false;
  bool too_small_ = false;
  bool full_repaint_ = true;
  int top_ = 0;
  int left_ = 0;
  int rows_ = 0;
  int cols_ = 0;
  int shown_shape_ = -1;  // cursor shape last sent, -1 none
  // Taking the terminal over, written with the frame that follows: one
  // write (and one wake-up of the terminal) instead of several.
  std::string pending_;

  CellGrid frame_{};
  CursorState cursor_{};

  TtyInput input_;
  int64_t last_idle_check_ms_ = -1;  // coarse_ms() of the last check that found nothing
  std::vector<std::string> held_lines_;
};

void TtyTerminal::probe() {
  const char* term = std::getenv("TERM");
  term_name_ = term ? term : "";
  if (fd_ < 0) return;
  info_ = read_terminfo(term_name_, fd_);
  const TermInfo& info = info_;
  int colours = info.colours;
  const char* no_colour = std::getenv("NO_COLOR");
  if (no_colour != nullptr && *no_colour != '\0') colours = 0;
  // Where the terminal can show any colour, the screen gets the VGA
  // colours it was made for; with 8 or 16 the terminal's own palette.
  depth_ = colours >= 0x1000000 ? ColourDepth::kDirect
           : colours >= 256     ? ColourDepth::kPalette256
           : colours >= 16      ? ColourDepth::kSixteen
           : colours >= 8       ? ColourDepth::kEight
                                : ColourDepth::kMono;
  // The Linux console names a mouse key for gpm, which reports nothing here.
  mouse_capable_ = xterm_like(term_name_) || (info.mouse_key && !term_name_.starts_with("linux"));
  // GNU screen passes no cursor shapes on; tmux (which also calls itself
  // "screen") does.
  cursor_shapes_ = xterm_like(term_name_) &&
                   !(term_name_.starts_with("screen") && std::getenv("TMUX") == nullptr);
}

TtyTerminal::~TtyTerminal() {
  if (started_) {
    if (!suspended_) {
      give_back(true);
      // A run that ends on an empty screen leaves the terminal empty, with
      // the cursor at the top left; only now, since a terminal with an
      // alternate screen has just shown the lines from before the start
      // again.
      if (ended_empty()) emit(info_.erase_all);
    }
    tty::disarm();
  }
  if (own_fd_ && fd_ >= 0) close(fd_);
  for (const auto& line : held_lines_) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  }
  std::fflush(stdout);
}

// The terminal in the state it had before (the modes once the output has
// gone out); at the end, or for a child program.
void TtyTerminal::give_back(bool at_end) {
  pending_.clear();
  std::string out;
  if (mouse_on_ && mouse_capable_) out += kMouseOff;
  if (cursor_shapes_ && shown_shape_ > 0) out += kCursorDefault;
  shown_shape_ = -1;
  out += paint_->leave();
  emit(out);
  tcsetattr(fd_, TCSADRAIN, &normal_);
  if (!at_end) tty::disarm();
}

void TtyTerminal::take_over() {
  if (fd_ < 0) throw std::runtime_error("there is no terminal to show the screen on");
  if (term_name_.empty())
    throw std::runtime_error("TERM is not set: it must name the terminal type");
  if (!info_.known)
    throw std::runtime_error("the terminal type \"" + term_name_ +
                             "\" is unknown; set TERM to the terminal's name");
  if (info_.move_cursor.empty())
    throw std::runtime_error("cannot use the terminal of type \"" + term_name_ +
                             "\": it cannot place the cursor");
  tcgetattr(fd_, &normal_);
  // Every byte of a key must arrive as typed: no line editing, echo or
  // signal characters, no CR to LF, no flow control; and no LF to CR LF
  // on output, nor a flush of output at an interrupt.
  raw_ = normal_;
  raw_.c_iflag &=
      ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | BRKINT | PARMRK);
  raw_.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  raw_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  raw_.c_lflag |= NOFLSH;
  raw_.c_cflag |= CS8;
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &raw_);
  paint_.emplace(info_, depth_);

  // CAN first: it ends any escape sequence a signal may have cut short.
  restore_ = "\x18";
  if (mouse_capable_) restore_ += kMouseOff;
  if (cursor_shapes_) restore_ += kCursorDefault;
  restore_ += info_.leave_fullscreen;
  tty::arm(fd_, normal_, raw_, restore_);
  started_ = true;
  apply_size();
  enter();
}

// Full-screen mode and the mouse, sent with the next frame.
void TtyTerminal::enter() {
  pending_ = paint_->enter();
  if (mouse_on_ && mouse_capable_) pending_ += kMouseOn;
}

void TtyTerminal::apply_size() {
  winsize ws{};
  int rows = info_.size_rows > 0 ? info_.size_rows : 24,
      cols = info_.size_cols > 0 ? info_.size_cols : 80;
  if (ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  }
  rows_ = rows;
  cols_ = cols;
  too_small_ = rows < kRows || cols < kCols;
  top_ = too_small_ ? 0 : (rows - kRows) / 2;
  left_ = too_small_ ? 0 : (cols - kCols) / 2;
  paint_->place(rows_, cols_, top_, left_);
  full_repaint_ = true;
}

void TtyTerminal::handle_signals() {
  if (tty::take_continued() && started_ && !suspended_) {
    // Stopped and continued: the terminal was given back meanwhile (the
    // modes are the program's again); it is taken over anew and repainted.
    shown_shape_ = -1;
    apply_size();
    enter();
    draw();
  }
  if (tty::take_resized() && started_ && !suspended_) {
    apply_size();
    draw();
  }
}

void TtyTerminal::present(const CellGrid& cells, const CursorState& cursor) {
  if (!started_) take_over();
  handle_signals();
  frame_ = cells;
  cursor_ = cursor;
  draw();
}

void TtyTerminal::show_notice() {
  std::vector<std::string> lines = {
      "Please make this window larger:",
      "it needs at least " + std::to_string(kCols) + " x " + std::to_string(kRows) + " characters",
      "(now " + std::to_string(cols_) + " x " + std::to_string(rows_) + ")."};
  std::string out = std::move(pending_);
  pending_.clear();
  paint_->notice(lines, out);
  emit(out);
  full_repaint_ = false;
}

void TtyTerminal::draw() {
  if (!started_ || suspended_) return;
  if (too_small_) {
    if (full_repaint_) show_notice();
    return;
  }
  full_repaint_ = false;
  int shape = cursor_.shape;
  // Without cursor shapes, the "very visible" cursor stands for insert.
  int visibility = shape == 0 ? 0 : cursor_shapes_ || shape == 1 ? 1 : 2;
  std::string out = std::move(pending_);
  pending_.clear();
  paint_->frame(frame_, cursor_.row, cursor_.col, visibility, out);
  if (cursor_shapes_ && shape != 0 && shape != shown_shape_) {
    out += shape == 2 ? kCursorInsert : kCursorNormal;
    shown_shape_ = shape;
  }
  emit(out);
}

std::optional<InputEvent> TtyTerminal::next_buffered_event() {
  while (auto d = input_.next()) {
    // Nothing typed or clicked blind counts while the notice is shown.
    if (too_small_) continue;
    if (d->kind == DecodedInput::kKey) return InputEvent{InputEvent::kKey, d->key, 0, 0, d->pc};
    int row = d->row - top_;
    int col = d->col - left_;
    if (row >= 0 && row < kRows && col >= 0 && col < kCols)
      return InputEvent{InputEvent::kMouse, 0, row, col};
  }
  return std::nullopt;
}

InputEvent TtyTerminal::wait_input(int timeout_ms) {
  if (!started_) present(frame_, cursor_);
  // A check without waiting within the clock tick of one that found nothing
  // answers at once: a loop that checks for a key at every step (labels
  // being printed) makes no system call each time, and a key is still seen
  // within a tick.
  if (timeout_ms == 0 && input_.empty() && input_.ended() == 0) {
    handle_signals();
    if (coarse_ms() == last_idle_check_ms_) return {};
  }
  struct Waiting {
    Waiting() { tty::set_waiting(true); }
    ~Waiting() { tty::set_waiting(false); }
  } waiting;
  int64_t deadline = timeout_ms < 0 ? -1 : steady_ms() + timeout_ms;
  for (;;) {
    if (int status = input_.ended()) return InputEvent{InputEvent::kEnd, status};
    handle_signals();
    if (auto ev = next_buffered_event()) return *ev;
    if (!input_.wait_turn(deadline)) {
      if (auto ev = next_buffered_event()) return *ev;
      if (timeout_ms == 0) last_idle_check_ms_ = coarse_ms();
      return {};
    }
  }
}

void TtyTerminal::discard_input() {
  if (fd_ >= 0 && started_) tcflush(fd_, TCIFLUSH);
  input_.clear();
}

int64_t TtyTerminal::local_ms() {
  return local_wall_ms();
}

void TtyTerminal::enable_mouse(bool on) {
  if (on == mouse_on_) return;
  mouse_on_ = on;
  if (started_ && !suspended_ && mouse_capable_) emit(on ? kMouseOn : kMouseOff);
}

void TtyTerminal::suspend() {
  if (suspended_) return;
  suspended_ = true;
  tty::set_child_running(true);
  if (!started_) return;
  give_back(false);
}

void TtyTerminal::resume() {
  if (!suspended_) return;
  suspended_ = false;
  tty::set_child_running(false);
  if (!started_) return;
  tcsetattr(fd_, TCSANOW, &raw_);
  tty::arm(fd_, normal_, raw_, restore_);
  tty::take_resized();  // the size is read anew below
  apply_size();
  enter();
  draw();
}

void TtyTerminal::console_line(std::string_view utf8) {
  if (started_) {
    // Printed once the screen is given back, where it neither garbles the
    // screen nor gets lost.
    held_lines_.emplace_back(utf8);
    return;
  }
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

std::unique_ptr<Terminal> make_tty_terminal() {
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  return std::make_unique<TtyTerminal>(fd, true);
}

std::unique_ptr<Terminal> make_tty_terminal(int fd) {
  return std::make_unique<TtyTerminal>(fd, false);
}

}  // namespace bx
