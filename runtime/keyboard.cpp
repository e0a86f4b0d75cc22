#include "runtime/keyboard.h"

#include <chrono>

#include "platform/keydecode.h"
#include "runtime/datetime.h"
#include "runtime/error.h"
#include "runtime/keybreak.h"
#include "runtime/rt_state.h"
#include "runtime/screen.h"

namespace bx {

namespace {

constexpr int kRingSlots = 16;  // one slot stays free: 15 keys

// Ctrl-C reads as Esc everywhere: on a terminal it means "stop".
int as_read(int k) {
  return k == K_CTRL_C ? K_ESC : k;
}

bool ring_empty() {
  auto& rs = rt_state();
  return rs.ring_head == rs.ring_tail;
}

int take_raw() {
  auto& rs = rt_state();
  if (!rs.typeahead.empty()) {
    int k = rs.typeahead.front();
    rs.typeahead.pop_front();
    return k;
  }
  if (!ring_empty()) {
    int k = rs.ring[rs.ring_head];
    rs.ring_head = (rs.ring_head + 1) % kRingSlots;
    return k;
  }
  return 0;
}

int take_queued() {
  int k = take_raw();
  if (k != 0) rt_state().last_break = k == K_CTRL_C;
  return as_read(k);
}

int peek_queued() {
  auto& rs = rt_state();
  if (!rs.typeahead.empty()) return as_read(rs.typeahead.front());
  if (!ring_empty()) return as_read(rs.ring[rs.ring_head]);
  return 0;
}

// Turns one terminal event into queued keys. True when a key was queued.
bool accept_event(const InputEvent& ev) {
  auto& rs = rt_state();
  if (ev.kind == InputEvent::kEnd) throw ProgramExit{ev.key};
  if (ev.kind == InputEvent::kKey) {
    // A typed key goes behind whatever the ring holds, as in the keyboard
    // buffer; when the ring is full the key is still delivered.
    if (!ring_put(ev.key)) rs.typeahead.push_back(ev.key);
    return true;
  }
  if (ev.kind == InputEvent::kMouse && rs.mouse_routine) {
    rs.mouse_routine(ev.row, ev.col);
    return peek_queued() != 0;
  }
  return false;
}

int64_t now_ms() {
  auto* t = rt_terminal();
  return t ? t->local_ms() : 0;
}

// Takes what the terminal holds already, without waiting, until a key is
// queued.
void take_waiting_input() {
  auto& rs = rt_state();
  if (peek_queued() == 0 && rs.term) {
    for (;;) {
      InputEvent ev = rs.term->wait_input(0);
      if (ev.kind == InputEvent::kNone) break;
      if (accept_event(ev)) break;
    }
  }
}

}  // namespace

bool ring_put(int key) {
  auto& rs = rt_state();
  int next = (rs.ring_tail + 1) % kRingSlots;
  if (next == rs.ring_head) return false;
  rs.ring[rs.ring_tail] = key;
  rs.ring_tail = next;
  return true;
}

int INKEY() {
  auto& rs = rt_state();
  take_waiting_input();
  int k = take_queued();
  if (k != 0) rs.lastkey = k;
  return k;
}

int INKEY(double seconds) {
  auto& rs = rt_state();
  flush_screen();
  if (peek_queued() == 0 && rs.term) {
    bool forever = seconds <= 0;
    int64_t deadline = now_ms() + static_cast<int64_t>(seconds * 1000.0);
    for (;;) {
      int timeout = -1;
      if (!forever) {
        int64_t left = deadline - now_ms();
        if (left <= 0) break;
        timeout = static_cast<int>(left);
      }
      InputEvent ev = rs.term->wait_input(timeout);
      if (accept_event(ev)) break;
      if (ev.kind == InputEvent::kNone && !forever && now_ms() >= deadline) break;
    }
  }
  int k = take_queued();
  if (k != 0) rs.lastkey = k;
  return k;
}

int LASTKEY() {
  return rt_state().lastkey;
}

bool last_key_was_break() {
  return rt_state().last_break && rt_state().lastkey == K_ESC;
}

int NEXTKEY() {
  take_waiting_input();
  return peek_queued();
}

void CMD_KEYBOARD(std::string_view text) {
  std::vector<int> keys(text.begin(), text.end());
  for (int& k : keys) k = static_cast<unsigned char>(k);
  KEYBOARD_KEYS(keys);
}

void KEYBOARD_KEYS(const std::vector<int>& keys) {
  auto& rs = rt_state();
  rs.typeahead.assign(keys.begin(), keys.end());
  rs.ring_head = rs.ring_tail = 0;
}

void CLEAR_TYPEAHEAD() {
  auto& rs = rt_state();
  rs.typeahead.clear();
  rs.ring_head = rs.ring_tail = 0;
  if (rs.term) rs.term->discard_input();
}

KeyAction SETKEY(int key, KeyAction action) {
  auto& keys = rt_state().setkeys;
  KeyAction old;
  if (auto it = keys.find(key); it != keys.end()) old = it->second;
  if (action)
    keys[key] = std::move(action);
  else
    keys.erase(key);
  return old;
}

const KeyAction* SETKEY(int key) {
  auto& keys = rt_state().setkeys;
  auto it = keys.find(key);
  return it == keys.end() ? nullptr : &it->second;
}

bool run_setkey(int key, const KeyCall& call) {
  const KeyAction* a = SETKEY(key);
  if (!a) return false;
  KeyAction copy = *a;  // the action may rebind its own key
  copy(call);
  return true;
}

void set_mouse_routine(std::function<void(int row, int col)> routine) {
  rt_state().mouse_routine = std::move(routine);
}

}  // namespace bx
