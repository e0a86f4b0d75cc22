// INT 21h: the dispatch of DOS's functions, and the functions of the
// kernel that are neither files nor the console: version, date and time,
// vectors, processes, memory, country information.
#include <ctime>

#include "dos/drives.h"
#include "engine/layout.h"
#include "engine/session.h"
#include "platform/cp437.h"

namespace bx::engine {
namespace {

bool one_of(uint8_t ah, std::initializer_list<uint8_t> list) {
  for (uint8_t x : list)
    if (x == ah) return true;
  return false;
}

}  // namespace

void Session::int21() {
  uint8_t ah = cpu_.ah();
  if (break_check_ && ah > 0x0C && check_break()) return;
  if (ah >= 0x01 && ah <= 0x0C) {
    int21_console();
  } else if (one_of(ah, {0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x21, 0x22, 0x23,
                         0x24, 0x27, 0x28, 0x29})) {
    int21_fcb();
  } else if (ah == 0x4E || ah == 0x4F) {
    int21_find();
  } else if (ah == 0x44) {
    int21_ioctl();
  } else if (one_of(ah, {0x48, 0x49, 0x4A, 0x58})) {
    int21_memory();
  } else if (one_of(ah, {0x0D, 0x0E, 0x19, 0x1A, 0x1B, 0x1C, 0x2F, 0x36, 0x39, 0x3A, 0x3B,
                         0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x45, 0x46, 0x47,
                         0x56, 0x57, 0x5A, 0x5B, 0x5C, 0x60, 0x67, 0x68, 0x6A, 0x6C})) {
    int21_files();
  } else {
    int21_misc();
  }
}

void Session::fail(int code) {
  last_error_ = static_cast<uint16_t>(code);
  cpu_.set_ax(static_cast<uint16_t>(code));
  cpu_.set_carry(true);
}

std::string Session::dos_string(uint16_t seg, uint16_t off, size_t max) {
  return mem_.read_asciz(lin(seg, off), max);
}

int Session::host_of(std::string_view path, std::string* host, std::string* full, bool wildcards) {
  auto dp = dos_path(path, wildcards);
  if (!dp || dp->empty()) return 3;
  std::string utf8 = dos::full_path(host_text(*dp));
  if (utf8.size() < 2 || !dos::drive_mapped(utf8[0])) return 3;
  auto h = dos::to_host(utf8);
  if (!h) return 3;
  *host = *h;
  if (full) *full = utf8;
  return 0;
}

std::string Session::program_view(const std::string& full) {
  return dos_upper(utf8_to_cp437(full));
}

bool Session::check_break() {
  auto k = keys_.peek();
  if (!k || (*k != 0x2E03 && *k != 0x0000)) return false;
  keys_.pop();
  con_write("^C\r\n");
  if (cpu_.vector_is_ours(0x23)) {
    terminate(0, 1);
    return true;
  }
  // The program's handler runs, and the DOS function starts again when it
  // returns.
  cpu_.rewind();
  cpu_.raise(0x23);
  return true;
}

void Session::int21_memory() {
  switch (cpu_.ah()) {
    case 0x48: {
      uint16_t seg = 0, largest = 0;
      int e = blocks_.allocate(cpu_.bx(), psp_, &seg, &largest);
      if (e) {
        fail(e);
        cpu_.set_bx(largest);
        return;
      }
      cpu_.set_ax(seg);
      ok();
      return;
    }
    case 0x49:
      if (int e = blocks_.free(cpu_.es())) return fail(e);
      ok();
      return;
    case 0x4A: {
      uint16_t max = 0;
      int e = blocks_.resize(cpu_.es(), cpu_.bx(), &max);
      if (e) {
        fail(e);
        cpu_.set_bx(max);
        return;
      }
      // The PSP's top of memory follows the program's own block.
      if (cpu_.es() == psp_) mem_.poke16(lin(psp_, 2), static_cast<uint16_t>(psp_ + cpu_.bx()));
      ok();
      return;
    }
    case 0x58:
      switch (cpu_.al()) {
        case 0x00:
          cpu_.set_ax(static_cast<uint16_t>(blocks_.strategy));
          ok();
          return;
        case 0x01:
          // Without upper memory, "high" strategies are the low ones.
          blocks_.strategy = (cpu_.bl() & 3) == 3
                                 ? MemoryBlocks::kFirstFit
                                 : static_cast<MemoryBlocks::Strategy>(cpu_.bl() & 3);
          ok();
          return;
        case 0x02:  // no upper memory blocks
          cpu_.set_al(0);
          ok();
          return;
        default:
          fail(1);
          return;
      }
    default:
      return;
  }
}

void Session::int21_misc() {
  switch (cpu_.ah()) {
    case 0x00:
      terminate(0, 0);
      return;
    case 0x18:
    case 0x1D:
    case 0x1E:
    case 0x20:  // CP/M leftovers
      cpu_.set_al(0);
      return;
    case 0x25:
      cpu_.set_vector(cpu_.al(), cpu_.ds(), cpu_.dx());
      return;
    case 0x35: {
      uint32_t v = cpu_.vector(cpu_.al());
      cpu_.set_es(static_cast<uint16_t>(v >> 16));
      cpu_.set_bx(static_cast<uint16_t>(v));
      return;
    }
    case 0x26: {  // a new PSP at DX, copied from the current one
      mem_.write_block(lin(cpu_.dx(), 0), mem_.read_block(lin(psp_, 0), 0x100));
      mem_.poke16(lin(cpu_.dx(), 2), layout::kMemoryEnd);
      return;
    }
    case 0x55: {
      mem_.write_block(lin(cpu_.dx(), 0), mem_.read_block(lin(psp_, 0), 0x100));
      mem_.poke16(lin(cpu_.dx(), 0x16), psp_);
      psp_ = cpu_.dx();
      return;
    }
    case 0x2A: {
      int64_t now = now_ms();
      time_t t = static_cast<time_t>((now - (((now % 86400000) + 86400000) % 86400000)) / 1000);
      tm d{};
      gmtime_r(&t, &d);
      cpu_.set_cx(static_cast<uint16_t>(d.tm_year + 1900));
      cpu_.set_dh(static_cast<uint8_t>(d.tm_mon + 1));
      cpu_.set_dl(static_cast<uint8_t>(d.tm_mday));
      cpu_.set_al(static_cast<uint8_t>(d.tm_wday));
      return;
    }
    case 0x2C: {
      int64_t now = now_ms();
      int64_t ms = ((now % 86400000) + 86400000) % 86400000;
      cpu_.set_ch(static_cast<uint8_t>(ms / 3600000));
      cpu_.set_cl(static_cast<uint8_t>(ms / 60000 % 60));
      cpu_.set_dh(static_cast<uint8_t>(ms / 1000 % 60));
      cpu_.set_dl(static_cast<uint8_t>(ms / 10 % 100));
      return;
    }
    case 0x2B: {  // the date this run's programs see; the host's clock stays
      tm d{};
      d.tm_year = cpu_.cx() - 1900;
      d.tm_mon = cpu_.dh() - 1;
      d.tm_mday = cpu_.dl();
      if (cpu_.cx() < 1980 || cpu_.cx() > 2099 || cpu_.dh() < 1 || cpu_.dh() > 12 ||
          cpu_.dl() < 1 || cpu_.dl() > 31) {
        cpu_.set_al(0xFF);
        return;
      }
      int64_t now = now_ms();
      int64_t ms = ((now % 86400000) + 86400000) % 86400000;
      int64_t want = static_cast<int64_t>(timegm(&d)) * 1000 + ms;
      clock_offset_ms_ += want - now;
      cpu_.set_al(0);
      return;
    }
    case 0x2D: {
      if (cpu_.ch() > 23 || cpu_.cl() > 59 || cpu_.dh() > 59 || cpu_.dl() > 99) {
        cpu_.set_al(0xFF);
        return;
      }
      int64_t now = now_ms();
      int64_t day = now - (((now % 86400000) + 86400000) % 86400000);
      int64_t want =
          day + cpu_.ch() * 3600000LL + cpu_.cl() * 60000LL + cpu_.dh() * 1000LL + cpu_.dl() * 10LL;
      clock_offset_ms_ += want - now;
      cpu_.set_al(0);
      return;
    }
    case 0x2E:
      verify_ = cpu_.al() != 0;
      return;
    case 0x54:
      cpu_.set_al(verify_ ? 1 : 0);
      return;
    case 0x30:
      // DOS 6.22; AL=01h asks where DOS is: not in the HMA.
      cpu_.set_bh(cpu_.al() == 0x01 ? 0x00 : 0xFF);
      cpu_.set_ax(0x1606);
      cpu_.set_bl(0);
      cpu_.set_cx(0);
      return;
    case 0x31:
      con_write("\r\n" + setup_.name +
                " wants to stay resident in memory, which this DOS engine does not do.\r\n");
      terminate(cpu_.al(), 3);
      return;
    case 0x33:
      switch (cpu_.al()) {
        case 0x00:
          cpu_.set_dl(break_check_ ? 1 : 0);
          return;
        case 0x01:
          break_check_ = cpu_.dl() != 0;
          return;
        case 0x02: {
          bool old = break_check_;
          break_check_ = cpu_.dl() != 0;
          cpu_.set_dl(old ? 1 : 0);
          return;
        }
        case 0x05:
          cpu_.set_dl(3);  // started from C:
          return;
        case 0x06:  // the true version: 6.22, not in ROM or HMA
          cpu_.set_bx(0x1606);
          cpu_.set_dx(0);
          return;
        default:
          cpu_.set_al(0xFF);
          return;
      }
    case 0x34:
      cpu_.set_es(layout::kDosSeg);
      cpu_.set_bx(layout::kInDosOff);
      return;
    case 0x37:
      if (cpu_.al() == 0x00) {
        cpu_.set_al(0);
        cpu_.set_dl('/');
      } else {
        cpu_.set_al(cpu_.al() == 0x01 ? 0 : 0xFF);
      }
      return;
    case 0x38: {
      if (cpu_.al() != 0 && cpu_.al() != 1 && cpu_.dx() == 0xFFFF) {  // set: only the US
        fail(2);
        return;
      }
      uint32_t at = lin(cpu_.ds(), cpu_.dx());
      mem_.fill(at, 34, 0);
      mem_.poke16(at, 0);  // date mm/dd/yy
      mem_.write_block(at + 2, "$");
      mem_.write_block(at + 7, ",");
      mem_.write_block(at + 9, ".");
      mem_.write_block(at + 11, "-");
      mem_.write_block(at + 13, ":");
      mem_.poke8(at + 15, 0);  // currency before the amount
      mem_.poke8(at + 16, 2);  // two decimals
      mem_.poke8(at + 17, 0);  // 12-hour clock
      mem_.poke16(at + 18, layout::kCaseMapOff);
      mem_.poke16(at + 20, layout::kRomSeg);
      mem_.write_block(at + 22, ",");
      cpu_.set_bx(1);
      ok();
      return;
    }
    case 0x4B: {
      std::string path = dos_string(cpu_.ds(), cpu_.dx());
      int e = 1;
      if (cpu_.al() == 0x00)
        e = exec(path, cpu_.es(), cpu_.bx(), true);
      else if (cpu_.al() == 0x03)
        e = load_overlay(path, mem_.read16(lin(cpu_.es(), cpu_.bx())),
                         mem_.read16(lin(cpu_.es(), cpu_.bx()) + 2));
      if (e) return fail(e);
      ok();
      return;
    }
    case 0x4C:
      terminate(cpu_.al(), 0);
      return;
    case 0x4D:
      cpu_.set_ax(return_code_);
      return_code_ = 0;
      ok();
      return;
    case 0x50:
      psp_ = cpu_.bx();
      return;
    case 0x51:
    case 0x62:
      cpu_.set_bx(psp_);
      return;
    case 0x52:
      cpu_.set_es(layout::kDosSeg);
      cpu_.set_bx(layout::kListOfListsOff);
      return;
    case 0x59:
      cpu_.set_ax(last_error_);
      cpu_.set_bh(last_error_ == 2 || last_error_ == 3 ? 8 : 13);  // not found / unknown
      cpu_.set_bl(last_error_ == 0 ? 0 : 4);                       // abort
      cpu_.set_ch(last_error_ == 0 ? 0 : 2);                       // block device
      return;
    case 0x63:  // no double-byte characters
      cpu_.set_ds(layout::kDosSeg);
      cpu_.set_si(layout::kDbcsTableOff);
      cpu_.set_al(0);
      return;
    case 0x65: {
      uint8_t al = cpu_.al();
      uint32_t out = lin(cpu_.es(), cpu_.di());
      auto table = [&](uint8_t id, uint16_t off) {
        mem_.poke8(out, id);
        mem_.poke16(out + 1, off);
        mem_.poke16(out + 3, layout::kDosSeg);
        cpu_.set_cx(5);
      };
      switch (al) {
        case 0x01: {
          mem_.fill(out, 41, 0);
          mem_.poke8(out, 1);
          mem_.poke16(out + 1, 38);
          mem_.poke16(out + 3, 1);    // country: United States
          mem_.poke16(out + 5, 437);  // code page
          mem_.write_block(out + 9, "$");
          mem_.write_block(out + 14, ",");
          mem_.write_block(out + 16, ".");
          mem_.write_block(out + 18, "-");
          mem_.write_block(out + 20, ":");
          mem_.poke8(out + 23, 2);
          mem_.poke16(out + 25, layout::kCaseMapOff);
          mem_.poke16(out + 27, layout::kRomSeg);
          mem_.write_block(out + 29, ",");
          cpu_.set_cx(41);
          break;
        }
        case 0x02:
        case 0x04:
          table(al, layout::kUpperTableOff);
          break;
        case 0x05:
          table(al, layout::kTerminatorTableOff);
          break;
        case 0x06:
          table(al, layout::kCollateTableOff);
          break;
        case 0x07:
          table(al, layout::kDbcsTableOff);
          break;
        case 0x20:
          cpu_.set_dl(static_cast<uint8_t>(dos_upper(static_cast<char>(cpu_.dl()))));
          break;
        case 0x21:
          for (uint32_t i = 0, at = lin(cpu_.ds(), cpu_.dx()); i < cpu_.cx(); ++i)
            mem_.poke8(at + i,
                       static_cast<uint8_t>(dos_upper(static_cast<char>(mem_.read8(at + i)))));
          break;
        case 0x22:
          for (uint32_t at = lin(cpu_.ds(), cpu_.dx()), i = 0; mem_.read8(at + i) && i < 0x10000;
               ++i)
            mem_.poke8(at + i,
                       static_cast<uint8_t>(dos_upper(static_cast<char>(mem_.read8(at + i)))));
          break;
        default:
          fail(1);
          return;
      }
      ok();
      return;
    }
    case 0x66:
      cpu_.set_bx(437);
      cpu_.set_dx(437);
      ok();
      return;
    case 0x69: {  // the disk's serial number and label
      if (cpu_.al() == 0x00) {
        uint32_t at = lin(cpu_.ds(), cpu_.dx());
        mem_.fill(at, 25, 0);
        mem_.write_block(at + 6, "NO NAME    FAT16   ");
        ok();
      } else {
        ok();
      }
      return;
    }
    default:
      // Functions of later systems (long names, 71xxh) and of networks:
      // not supported, which their callers take in their stride.
      cpu_.set_al(0);
      fail(cpu_.ah() == 0x71 ? 0x7100 : 1);
      return;
  }
}

}  // namespace bx::engine
