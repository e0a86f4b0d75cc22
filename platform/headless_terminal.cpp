#include "platform/headless_terminal.h"

#include "platform/pc_keys.h"

namespace bx {

HeadlessTerminal::HeadlessTerminal(int64_t start_local_ms) : clock_(start_local_ms) {}

void HeadlessTerminal::push_key(int key) {
  script_.push_back(Item{Item::kKey, key});
}

void HeadlessTerminal::push_click(int row, int col) {
  script_.push_back(Item{Item::kClick, 0, row, col});
}

void HeadlessTerminal::push_advance(int64_t ms) {
  script_.push_back(Item{Item::kAdvance, 0, 0, 0, ms});
}

void HeadlessTerminal::push_call(std::function<void()> fn) {
  script_.push_back(Item{Item::kCall, 0, 0, 0, 0, std::move(fn)});
}

void HeadlessTerminal::present(const CellGrid& cells, const CursorState& cursor) {
  frame_ = cells;
  cursor_ = cursor;
  ++frames_;
}

void HeadlessTerminal::suspend() {
  ++suspends_;
  suspended_ = true;
}

void HeadlessTerminal::resume() {
  suspended_ = false;
}

InputEvent HeadlessTerminal::wait_input(int timeout_ms) {
  int64_t left = timeout_ms;  // -1: without limit
  for (;;) {
    if (script_.empty()) {
      if (left < 0) throw ScriptEnd();
      clock_ += left;
      idle_ms_ += left;
      if (idle_ms_ > idle_limit_ms_) throw ScriptEnd();
      return {};
    }
    Item& item = script_.front();
    switch (item.kind) {
      case Item::kCall: {
        if (left == 0) return {};  // a poll does not reach a check point
        auto fn = std::move(item.fn);
        script_.pop_front();
        fn();
        continue;
      }
      case Item::kAdvance:
        if (left < 0 || left >= item.ms) {
          clock_ += item.ms;
          if (left > 0) left -= item.ms;
          script_.pop_front();
          if (left == 0) return {};
          continue;
        }
        clock_ += left;
        item.ms -= left;
        return {};
      case Item::kKey: {
        InputEvent ev{InputEvent::kKey, item.key, 0, 0, pc_key(item.key)};
        script_.pop_front();
        idle_ms_ = 0;
        return ev;
      }
      case Item::kClick: {
        InputEvent ev{InputEvent::kMouse, 0, item.row, item.col};
        script_.pop_front();
        idle_ms_ = 0;
        return ev;
      }
    }
  }
}

}  // namespace bx
