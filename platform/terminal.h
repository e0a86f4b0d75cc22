#pragma once
// The host terminal behind the text screen: the real one (ncursesw) or the
// headless one used by tests. The runtime draws into its cell buffer and
// hands complete frames to present(); input comes back as decoded keys and
// mouse presses; the clock is the terminal's too, so that the headless
// terminal can run on virtual time.
#include <array>
#include <cstdint>
#include <string_view>

namespace bx {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};
using CellGrid = std::array<Cell, kRows * kCols>;

struct CursorState {
  int row = 0;
  int col = 0;
  int shape = 1;  // 0 hidden, 1 normal, 2 insert
  bool operator==(const CursorState&) const = default;
};

struct InputEvent {
  // kEnd: the terminal hung up or a signal asked the program to end; the
  // runtime ends the program with the exit status in key (128 + signal).
  enum Kind { kNone, kKey, kMouse, kEnd } kind = kNone;
  int key = 0;  // runtime key code for kKey, exit status for kEnd
  int row = 0;  // screen cell of a mouse press (0-24, 0-79)
  int col = 0;
  int pc = 0;  // BIOS code of a key (platform/pc_keys.h), for DOS programs
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Shows a frame; only what changed since the last frame needs writing.
  virtual void present(const CellGrid& cells, const CursorState& cursor) = 0;
  // Waits up to timeout_ms (-1: without limit) for one input event.
  virtual InputEvent wait_input(int timeout_ms) = 0;
  // Drops input that has arrived but was not read yet.
  virtual void discard_input() = 0;
  // Local wall-clock time in milliseconds since 1970-01-01 00:00 local time.
  virtual int64_t local_ms() = 0;
  virtual bool has_colour() = 0;
  virtual bool has_mouse() = 0;
  virtual void enable_mouse(bool on) = 0;
  // Hands the terminal to a child program in its normal state, and takes it
  // back afterwards (the next present() repaints everything).
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // Console line output while no frame has been shown (messages of a run
  // that never takes over the screen).
  virtual void console_line(std::string_view utf8) = 0;
};

}  // namespace bx
