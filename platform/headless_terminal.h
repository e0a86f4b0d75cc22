#pragma once
// A terminal without a terminal: scripted keys and mouse presses in, frames
// out, on a virtual clock that jumps forward whenever the program waits and
// no input is due. Tests drive screens with it.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace bx {

// The program asked for input and the script has none left.
struct ScriptEnd : std::runtime_error {
  ScriptEnd() : std::runtime_error("script ended") {}
};

class HeadlessTerminal : public Terminal {
 public:
  explicit HeadlessTerminal(int64_t start_local_ms = 0);

  // Script: items are consumed in order as the program waits for input.
  void push_key(int key);
  void push_click(int row, int col);
  // Input stops arriving for this long; waits that end meanwhile time out.
  void push_advance(int64_t ms);
  // Runs when the program next waits for input (the screen is shown).
  void push_call(std::function<void()> fn);
  bool script_empty() const { return script_.empty(); }
  void clear_script() { script_.clear(); }
  // Longest idle time (with the script empty) before ScriptEnd; waits
  // without limit end at once.
  void set_idle_limit_ms(int64_t ms) { idle_limit_ms_ = ms; }

  void set_colour(bool c) { colour_ = c; }
  void set_mouse(bool m) { mouse_ = m; }
  void set_clock(int64_t local_ms) { clock_ = local_ms; }

  const CellGrid& frame() const { return frame_; }
  const CursorState& cursor() const { return cursor_; }
  int frames() const { return frames_; }
  bool mouse_enabled() const { return mouse_enabled_; }
  int suspends() const { return suspends_; }
  bool suspended() const { return suspended_; }
  const std::vector<std::string>& console() const { return console_; }

  void present(const CellGrid& cells, const CursorState& cursor) override;
  InputEvent wait_input(int timeout_ms) override;
  void discard_input() override {}
  int64_t local_ms() override { return clock_; }
  bool has_colour() override { return colour_; }
  bool has_mouse() override { return mouse_; }
  void enable_mouse(bool on) override { mouse_enabled_ = on; }
  void suspend() override;
  void resume() override;
  void console_line(std::string_view utf8) override { console_.emplace_back(utf8); }

 private:
  struct Item {
    enum Kind { kKey, kClick, kAdvance, kCall } kind;
    int key = 0;
    int row = 0, col = 0;
    int64_t ms = 0;
    std::function<void()> fn;
  };
  std::deque<Item> script_;
  int64_t clock_;
  int64_t idle_ms_ = 0;
  int64_t idle_limit_ms_ = 2LL * 3600 * 1000;
  bool colour_ = true;
  bool mouse_ = true;
  bool mouse_enabled_ = false;
  CellGrid frame_{};
  CursorState cursor_{};
  int frames_ = 0;
  int suspends_ = 0;
  bool suspended_ = false;
  std::vector<std::string> console_;
};

}  // namespace bx
