// INT 16h and the keyboard's interrupt: keys from the BIOS buffer, where
// the view's keys arrive with their BIOS codes.
#include "engine/bios_data.h"
#include "engine/session.h"

namespace bx::engine {
namespace {

constexpr int kIdlePollsBeforeWait = 64;

// AH=00h/01h give the keys of the old keyboard only: the grey keys' E0h
// becomes 00h, and F11/F12 are left out.
bool old_keyboard(uint16_t& code) {
  uint8_t scan = static_cast<uint8_t>(code >> 8), ch = static_cast<uint8_t>(code);
  if (scan == 0x85 || scan == 0x86 || (scan >= 0x87 && scan <= 0x8C)) return false;
  if (ch == 0xE0 && scan != 0) code = static_cast<uint16_t>(scan << 8);
  return true;
}

}  // namespace

bool Session::take_key(uint16_t* code, bool wait) {
  if (auto k = keys_.pop()) {
    *code = *k;
    return true;
  }
  if (wait) {
    waiting_key_ = true;
    cpu_.retry();
  } else if (++idle_polls_ >= kIdlePollsBeforeWait) {
    cpu_.stop();
  }
  return false;
}

void Session::int16() {
  uint8_t ah = cpu_.ah();
  switch (ah) {
    case 0x00:
    case 0x10: {
      uint16_t code = 0;
      while (take_key(&code, true))
        if (ah == 0x10 || old_keyboard(code)) {
          cpu_.set_ax(code);
          return;
        }
      return;
    }
    case 0x01:
    case 0x11: {
      for (;;) {
        auto k = keys_.peek();
        if (!k) {
          cpu_.set_zero(true);
          if (++idle_polls_ >= kIdlePollsBeforeWait) cpu_.stop();
          return;
        }
        uint16_t code = *k;
        if (ah == 0x11 || old_keyboard(code)) {
          cpu_.set_ax(code);
          cpu_.set_zero(false);
          return;
        }
        keys_.pop();  // a key AH=01h never gives is dropped
      }
    }
    case 0x02:
      cpu_.set_al(mem_.read8(bda::kKeyFlags));
      return;
    case 0x12:
      cpu_.set_ax(
          static_cast<uint16_t>(mem_.read8(bda::kKeyFlags2) << 8 | mem_.read8(bda::kKeyFlags)));
      return;
    case 0x05:
      cpu_.set_al(keys_.push(cpu_.cx()) ? 0 : 1);
      return;
    case 0x09:
      cpu_.set_al(0x20);
      return;
    case 0x0A:
      cpu_.set_bx(0x41AB);
      return;
    default:
      return;
  }
}

void Session::int09() {
  // Called when a program's own keyboard handler passes the key on.
  if (pending_irq_key_ >= 0) keys_.push(static_cast<uint16_t>(pending_irq_key_));
  pending_irq_key_ = -1;
}

}  // namespace bx::engine
