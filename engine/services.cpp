// Our interrupt services, by vector, and the small BIOS ones: equipment,
// memory size, disks (none for programs), serial ports (none), the
// printer, the clock, the system services of INT 15h, the multiplex
// interrupt and the mouse (none).
#include <cstdio>

#include "dos/printer.h"
#include "engine/bios_data.h"
#include "engine/layout.h"
#include "engine/session.h"

namespace bx::engine {
namespace {

uint8_t bcd(int v) {
  return static_cast<uint8_t>((v / 10) << 4 | (v % 10));
}

std::string hex4(uint16_t v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v);
  return buf;
}

}  // namespace

void Session::interrupt(uint8_t n) {
  switch (n) {
    case 0x00:
      con_write("\r\nDivide overflow\r\n");
      terminate(255, 0);
      return;
    case 0x06:
    case 0x0D: {
      // The fault pushed the address of the instruction.
      uint32_t frame = lin(cpu_.ss(), cpu_.sp());
      std::string at = hex4(mem_.read16(frame + 2)) + ":" + hex4(mem_.read16(frame));
      crash(cpu_.fault() == Fault::kInvalidOpcode
                ? "an instruction this machine does not know at " + at
                : "a protection fault at " + at);
      return;
    }
    case 0x08: {
      uint32_t t = mem_.read32(bda::kTicks) + 1;
      if (t >= bda::kTicksPerDay) {
        t = 0;
        mem_.poke8(bda::kMidnight, 1);
      }
      mem_.poke32(bda::kTicks, t);
      return;
    }
    case 0x09:
      int09();
      return;
    case 0x10:
      int10();
      return;
    case 0x11:
      cpu_.set_ax(mem_.read16(bda::kEquipment));
      return;
    case 0x12:
      cpu_.set_ax(mem_.read16(bda::kMemoryKb));
      return;
    case 0x13:  // no disk is reachable at this level
    case 0x14:  // nor a serial port
      cpu_.set_ah(n == 0x13 ? 0x01 : 0x80);
      cpu_.set_carry(true);
      return;
    case 0x15:
      int15();
      return;
    case 0x16:
      int16();
      return;
    case 0x17:
      int17();
      return;
    case 0x1A:
      int1a();
      return;
    case 0x20:
    case 0x22:
      terminate(0, 0);
      return;
    case 0x21:
      int21();
      return;
    case 0x23:  // DOS's own Ctrl-C handler: the program ends, errorlevel 0
      terminate(0, 1);
      return;
    case 0x24:  // DOS's own critical error handler: fail the call
      cpu_.set_al(3);
      return;
    case 0x25:
    case 0x26:  // sectors of a drive: none can be reached
      cpu_.set_ax(0x0208);
      cpu_.set_carry(true);
      return;
    case 0x27:
      con_write("\r\n" + setup_.name +
                " wants to stay resident in memory, which this DOS engine does not do.\r\n");
      terminate(0, 3);
      return;
    case 0x28:
      if (++idle_polls_ >= 64) cpu_.stop();
      return;
    case 0x29: {
      char c = static_cast<char>(cpu_.al());
      con_write(std::string_view(&c, 1));
      return;
    }
    case 0x2F:
      int2f();
      return;
    case 0x33:
      int33();
      return;
    case 0x67:
      asked_ems_ = true;
      cpu_.set_ah(0x84);
      return;
    case layout::kCaseMapCall:
      cpu_.set_al(static_cast<uint8_t>(dos_upper(static_cast<char>(cpu_.al()))));
      return;
    case layout::kCall5Call: {
      // CALL 5: the far call's return, then the caller's near one.
      cpu_.pop16();
      uint16_t seg = cpu_.pop16();
      uint16_t ret = cpu_.pop16();
      cpu_.set_ah(cpu_.cl());
      int21();
      if (ended_) return;
      cpu_.set_cs(seg);
      cpu_.set_ip(ret);
      return;
    }
    default:
      return;
  }
}

void Session::crash(const std::string& what) {
  con_write("\r\n" + setup_.name + " stopped: " + what + "\r\n");
  terminate(255, 0);
}

void Session::print(std::string_view data) {
  printer_ += data;
}

void Session::int17() {
  switch (cpu_.ah()) {
    case 0x00: {
      char c = static_cast<char>(cpu_.al());
      print(std::string_view(&c, 1));
      cpu_.set_ah(0x90);
      return;
    }
    case 0x01:
    case 0x02:
      cpu_.set_ah(dos::printer_ready() ? 0x90 : 0x08);
      return;
    default:
      return;
  }
}

void Session::int1a() {
  int64_t now = now_ms();
  int64_t ms = ((now % 86400000) + 86400000) % 86400000;
  switch (cpu_.ah()) {
    case 0x00: {
      uint32_t t = mem_.read32(bda::kTicks);
      cpu_.set_cx(static_cast<uint16_t>(t >> 16));
      cpu_.set_dx(static_cast<uint16_t>(t));
      cpu_.set_al(mem_.read8(bda::kMidnight));
      mem_.poke8(bda::kMidnight, 0);
      return;
    }
    case 0x01:
      mem_.poke32(bda::kTicks, static_cast<uint32_t>(cpu_.cx()) << 16 | cpu_.dx());
      return;
    case 0x02: {
      int secs = static_cast<int>(ms / 1000);
      cpu_.set_ch(bcd(secs / 3600));
      cpu_.set_cl(bcd(secs / 60 % 60));
      cpu_.set_dh(bcd(secs % 60));
      cpu_.set_dl(0);
      cpu_.set_carry(false);
      return;
    }
    case 0x04: {
      time_t t = static_cast<time_t>((now - ms) / 1000);
      tm d{};
      gmtime_r(&t, &d);
      int year = d.tm_year + 1900;
      cpu_.set_ch(bcd(year / 100));
      cpu_.set_cl(bcd(year % 100));
      cpu_.set_dh(bcd(d.tm_mon + 1));
      cpu_.set_dl(bcd(d.tm_mday));
      cpu_.set_carry(false);
      return;
    }
    case 0x03:
    case 0x05:  // the host's clock stays as it is
      cpu_.set_carry(false);
      return;
    default:
      cpu_.set_carry(true);
      return;
  }
}

void Session::int15() {
  switch (cpu_.ah()) {
    case 0x86: {  // wait CX:DX microseconds
      uint32_t us = static_cast<uint32_t>(cpu_.cx()) << 16 | cpu_.dx();
      delay_until_ = now_ms() + us / 1000;
      cpu_.stop();
      cpu_.set_carry(false);
      return;
    }
    case 0x88:  // no extended memory
      asked_xms_ = true;
      cpu_.set_ax(0);
      cpu_.set_carry(false);
      return;
    case 0x89:
      refuse("it switches the processor to protected mode", true);
      return;
    case 0x4F:  // keyboard intercept: the key goes on as it is
      cpu_.set_carry(true);
      return;
    case 0x90:
    case 0x91:
      cpu_.set_ah(0);
      return;
    default:
      cpu_.set_ah(0x86);
      cpu_.set_carry(true);
      return;
  }
}

void Session::int2f() {
  uint16_t ax = cpu_.ax();
  switch (ax) {
    case 0x1680:  // a program gives its time away while it waits
      cpu_.set_al(0);
      if (++idle_polls_ >= 64) cpu_.stop();
      return;
    case 0x1687:  // DPMI: not here (AX stays non-zero)
      asked_dpmi_ = true;
      return;
    case 0x4300:  // XMS: not here
      asked_xms_ = true;
      cpu_.set_al(0);
      return;
    default:
      return;  // AL stays 00h: "not installed" for the install checks
  }
}

void Session::int33() {
  if (cpu_.ax() == 0x0000) {  // no mouse driver
    cpu_.set_ax(0);
    cpu_.set_bx(0);
  }
}

}  // namespace bx::engine
