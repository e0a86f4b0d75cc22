// The machine's I/O ports, answered here and never on the host: what
// programs poll of the keyboard controller (60h, 61h, 64h), the timer
// (40h-43h), the interrupt controller (20h, 21h), the CRT controller's
// cursor and the retrace bit (3D4h/3D5h, 3DAh), the CMOS clock (70h/71h).
// Everything else reads as no device (FFh) and takes writes without effect.
#include "engine/bios_data.h"
#include "engine/session.h"

namespace bx::engine {
namespace {

uint8_t bcd(int v) {
  return static_cast<uint8_t>((v / 10) << 4 | (v % 10));
}

}  // namespace

uint32_t Session::port_in(uint16_t port, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    uint16_t p = static_cast<uint16_t>(port + i);
    uint8_t b = 0xFF;
    switch (p) {
      case 0x60:
        b = port60_;
        break;
      case 0x61:
        // The speaker gate, and bit 4 toggling as the refresh signal that
        // delay loops count.
        port61_ ^= 0x10;
        b = port61_;
        break;
      case 0x64:
        b = 0x1C;  // nothing waiting, ready for a command
        break;
      case 0x21:
        b = pic_mask_;
        break;
      case 0x20:
        b = 0;
        break;
      case 0x40:
      case 0x41:
      case 0x42:
        // A counter that moves, for programs that time short delays.
        pit_count_ = static_cast<uint16_t>(pit_count_ - 0x1F3);
        b = static_cast<uint8_t>(pit_count_ >> ((pit_count_ & 1) ? 8 : 0));
        break;
      case 0x3DA:
      case 0x3BA:
        // Retrace: the bits change at every read, so that a wait for the
        // start or the end of a retrace never loops for ever.
        retrace_ ^= 0x09;
        b = retrace_;
        break;
      case 0x3D4:
      case 0x3B4:
        b = crtc_index_;
        break;
      case 0x3D5:
      case 0x3B5: {
        int page = video_.active_page();
        int pos = video_.cursor_row(page) * kCols + video_.cursor_col(page);
        if (crtc_index_ == 0x0E)
          b = static_cast<uint8_t>(pos >> 8);
        else if (crtc_index_ == 0x0F)
          b = static_cast<uint8_t>(pos);
        else if (crtc_index_ == 0x0A)
          b = static_cast<uint8_t>(video_.cursor_shape() >> 8);
        else if (crtc_index_ == 0x0B)
          b = static_cast<uint8_t>(video_.cursor_shape());
        else
          b = 0;
        break;
      }
      case 0x71: {
        int64_t now = now_ms();
        int secs = static_cast<int>(((now % 86400000) + 86400000) % 86400000 / 1000);
        switch (cmos_index_) {
          case 0x00:
            b = bcd(secs % 60);
            break;
          case 0x02:
            b = bcd(secs / 60 % 60);
            break;
          case 0x04:
            b = bcd(secs / 3600);
            break;
          case 0x0A:
            b = 0x26;  // no update in progress
            break;
          case 0x0B:
            b = 0x02;  // 24-hour, BCD
            break;
          default:
            b = 0;
            break;
        }
        break;
      }
      default:
        break;
    }
    v |= static_cast<uint32_t>(b) << (8 * i);
  }
  return v;
}

void Session::port_out(uint16_t port, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i, value >>= 8) {
    uint16_t p = static_cast<uint16_t>(port + i);
    auto b = static_cast<uint8_t>(value);
    switch (p) {
      case 0x21:
        pic_mask_ = b;
        break;
      case 0x61:
        port61_ = static_cast<uint8_t>((port61_ & 0x10) | (b & ~0x10));
        break;
      case 0x70:
        cmos_index_ = b & 0x7F;
        break;
      case 0x3D4:
      case 0x3B4:
        crtc_index_ = b;
        break;
      case 0x3D5:
      case 0x3B5: {
        // The cursor set through the CRT controller, as fast programs do.
        int page = video_.active_page();
        int pos = video_.cursor_row(page) * kCols + video_.cursor_col(page);
        if (crtc_index_ == 0x0E)
          pos = (pos & 0xFF) | b << 8;
        else if (crtc_index_ == 0x0F)
          pos = (pos & 0xFF00) | b;
        if (crtc_index_ == 0x0E || crtc_index_ == 0x0F) {
          if (pos < kRows * kCols) video_.set_cursor(page, pos / kCols, pos % kCols);
          screen_addressed();
        }
        if (crtc_index_ == 0x0A)
          video_.set_cursor_shape(static_cast<uint16_t>((video_.cursor_shape() & 0x00FF) | b << 8));
        if (crtc_index_ == 0x0B)
          video_.set_cursor_shape(static_cast<uint16_t>((video_.cursor_shape() & 0xFF00) | b));
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace bx::engine
