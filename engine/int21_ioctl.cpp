// INT 21h 44h: IOCTL, for what programs ask of it: whether a handle is a
// device (a filter tells the console from a redirection so), its input
// status, and the drives' kind.
#include <sys/stat.h>
#include <unistd.h>

#include "dos/drives.h"
#include "engine/session.h"

namespace bx::engine {

void Session::int21_ioctl() {
  uint8_t al = cpu_.al();
  if (al <= 0x07 || al == 0x0A || al == 0x0C) {
    OpenFile* f = files_.get(sft_of(cpu_.bx()));
    if (f == nullptr) return fail(6);
    switch (al) {
      case 0x00: {
        uint16_t info;
        switch (f->device) {
          case Device::kCon:
            info = static_cast<uint16_t>(0x80D3 | (f->raw ? 0x20 : 0));
            break;
          case Device::kNul:
            info = 0x8084;
            break;
          case Device::kPrn:
            info = 0xA8C0;
            break;
          case Device::kAux:
            info = 0x80C0;
            break;
          case Device::kClock:
            info = 0x8088;
            break;
          default:
            info = static_cast<uint16_t>((f->drive & 0x3F) | (f->written ? 0 : 0x40));
            break;
        }
        cpu_.set_dx(info);
        cpu_.set_ax(info);
        ok();
        return;
      }
      case 0x01:
        if (f->device == Device::kCon) f->raw = (cpu_.dl() & 0x20) != 0;
        ok();
        return;
      case 0x06: {
        uint8_t ready = 0xFF;
        if (f->device == Device::kCon) {
          ready = keys_.empty() && pending_scan_ == 0 ? 0x00 : 0xFF;
          if (!ready && ++idle_polls_ >= 64) cpu_.stop();
        } else if (f->device == Device::kNul) {
          ready = 0x00;
        } else if (f->fd >= 0 && !f->host.empty()) {
          struct stat sb;
          off_t at = lseek(f->fd, 0, SEEK_CUR);
          if (fstat(f->fd, &sb) == 0 && at >= sb.st_size) ready = 0x00;
        }
        cpu_.set_al(ready);
        ok();
        return;
      }
      case 0x07:
        cpu_.set_al(0xFF);
        ok();
        return;
      case 0x0A:
        cpu_.set_dx(0);
        ok();
        return;
      default:
        fail(1);
        return;
    }
  }
  char letter = cpu_.bl() == 0 ? dos::current_drive() : static_cast<char>('A' + cpu_.bl() - 1);
  switch (al) {
    case 0x08:  // removable media: none
      if (!dos::drive_mapped(letter)) return fail(15);
      cpu_.set_ax(1);
      ok();
      return;
    case 0x09:  // a local drive
      if (!dos::drive_mapped(letter)) return fail(15);
      cpu_.set_dx(0);
      ok();
      return;
    case 0x0B:
      ok();
      return;
    case 0x0E:
      cpu_.set_al(0);
      ok();
      return;
    case 0x0F:
      ok();
      return;
    default:
      fail(1);
      return;
  }
}

}  // namespace bx::engine
