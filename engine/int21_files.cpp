// INT 21h: files through handles, folders, drives, and the handles
// themselves (the job file table in each PSP pointing into the system file
// table). Every name goes through the drive map: a program reaches the
// mapped drives and nothing else.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "dos/drives.h"
#include "dos/files.h"
#include "engine/layout.h"
#include "engine/session.h"
#include "platform/cp437.h"
#include "platform/hostfile.h"

namespace bx::engine {
namespace {

constexpr int kWaiting = -1;  // a read from the console waits for keys

// DOS's error for a host path that could not be opened: a missing file,
// or a missing folder on the way to it.
int open_error(const std::string& host, int err) {
  if (err != ENOENT) return dos_error(err);
  size_t cut = host.rfind('/');
  std::string dir = cut == std::string::npos || cut == 0 ? "/" : host.substr(0, cut);
  struct stat sb;
  return stat(dir.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode) ? 2 : 3;
}

std::string parent_dir(const std::string& host) {
  size_t cut = host.rfind('/');
  return cut == std::string::npos || cut == 0 ? "/" : host.substr(0, cut);
}

}  // namespace

// --- handles

uint32_t Session::jft_address(uint16_t psp) {
  return lin(mem_.read16(lin(psp, 0x36)), mem_.read16(lin(psp, 0x34)));
}

uint16_t Session::jft_size(uint16_t psp) {
  return std::min<uint16_t>(mem_.read16(lin(psp, 0x32)), 255);
}

int Session::sft_of(uint16_t handle) {
  if (handle >= jft_size(psp_)) return -1;
  uint8_t s = mem_.read8(jft_address(psp_) + handle);
  if (s == 0xFF || files_.get(s) == nullptr) return -1;
  return s;
}

int Session::new_handle(int sft) {
  uint32_t jft = jft_address(psp_);
  for (uint16_t h = 0; h < jft_size(psp_); ++h) {
    if (mem_.read8(jft + h) == 0xFF) {
      mem_.poke8(jft + h, static_cast<uint8_t>(sft));
      return h;
    }
  }
  return -1;
}

int Session::write_bytes(uint16_t handle, std::string_view data, uint16_t* done) {
  *done = 0;
  OpenFile* f = files_.get(sft_of(handle));
  if (f == nullptr) return 6;
  if (f->mode == 0 && f->device == Device::kNone) return 5;
  switch (f->device) {
    case Device::kCon:
      con_write(data);
      break;
    case Device::kPrn:
      print(data);
      break;
    case Device::kNone: {
      if (data.empty()) {
        // A write of nothing sets the file's end where the pointer is.
        off_t at = lseek(f->fd, 0, SEEK_CUR);
        if (at < 0 || ftruncate(f->fd, at) != 0) return dos_error(errno);
        return 0;
      }
      size_t put = 0;
      while (put < data.size()) {
        ssize_t n = write(f->fd, data.data() + put, data.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          // A full disk is a short write, as DOS reports it.
          if (put > 0 || errno == ENOSPC || errno == EFBIG || errno == EDQUOT) break;
          return dos_error(errno);
        }
        put += static_cast<size_t>(n);
      }
      f->written = true;
      *done = static_cast<uint16_t>(put);
      return 0;
    }
    default:
      break;
  }
  *done = static_cast<uint16_t>(data.size());
  return 0;
}

int Session::write_handle(uint16_t handle, uint32_t buf, uint16_t count, uint16_t* done) {
  return write_bytes(handle, mem_.read_block(buf, count), done);
}

int Session::read_handle(uint16_t handle, uint32_t buf, uint16_t count, uint16_t* done) {
  *done = 0;
  OpenFile* f = files_.get(sft_of(handle));
  if (f == nullptr) return 6;
  if (f->mode == 1 && f->device == Device::kNone) return 5;
  switch (f->device) {
    case Device::kCon: {
      if (count == 0) return 0;
      if (f->raw) {
        auto c = con_read_char(true);
        if (!c) return kWaiting;
        mem_.poke8(buf, *c);
        *done = 1;
        return 0;
      }
      if (con_rest_.empty()) {
        std::string line;
        if (!con_line(128, &line)) return kWaiting;
        con_write("\n");
        con_rest_ = line + "\r\n";
      }
      size_t n = std::min<size_t>(count, con_rest_.size());
      mem_.write_block(buf, con_rest_.substr(0, n));
      con_rest_.erase(0, n);
      *done = static_cast<uint16_t>(n);
      return 0;
    }
    case Device::kNone: {
      std::string tmp(count, '\0');
      ssize_t n;
      do n = read(f->fd, tmp.data(), count);
      while (n < 0 && errno == EINTR);
      if (n < 0) return dos_error(errno);
      tmp.resize(static_cast<size_t>(n));
      mem_.write_block(buf, tmp);
      *done = static_cast<uint16_t>(n);
      return 0;
    }
    default:
      return 0;  // the other devices have nothing to read
  }
}

int Session::open_path(const std::string& path, uint8_t mode, bool create, bool truncate,
                       bool must_be_new, uint16_t* handle) {
  Device dev = device_of(path);
  OpenFile f;
  f.mode = mode & 7;
  if (f.mode > 2) return 12;  // invalid access code
  if (dev != Device::kNone) {
    f.device = dev;
    f.name = dos_upper(path.substr(path.find_last_of("\\/:") + 1));
  } else {
    std::string host, full;
    if (int e = host_of(path, &host, &full)) return e;
    struct stat sb;
    bool exists = stat(host.c_str(), &sb) == 0;
    if (exists && S_ISDIR(sb.st_mode)) return 5;
    if (exists && must_be_new) return 80;
    int flags = O_CLOEXEC | (f.mode == 0 ? O_RDONLY : f.mode == 1 ? O_WRONLY : O_RDWR);
    if (create) flags = O_CLOEXEC | O_RDWR | O_CREAT | (must_be_new ? O_EXCL : 0);
    if (truncate) flags |= O_TRUNC;
    int fd = open(host.c_str(), flags, 0666);
    if (fd < 0) return open_error(host, errno);
    f.fd = fd;
    f.host = host;
    f.name = program_view(full);
    f.drive = static_cast<uint8_t>(full[0] - 'A');
  }
  int sft = files_.add(std::move(f));
  if (sft < 0) return 4;
  int h = new_handle(sft);
  if (h < 0) {
    files_.release(sft);
    return 4;
  }
  *handle = static_cast<uint16_t>(h);
  return 0;
}

namespace {

uint16_t dos_date(const tm& t) {
  int year = std::max(t.tm_year + 1900, 1980);
  if (t.tm_year + 1900 < 1980) return (0 << 9) | (1 << 5) | 1;
  return static_cast<uint16_t>((year - 1980) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
}

uint16_t dos_time(const tm& t) {
  return static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
}

}  // namespace

void Session::int21_files() {
  uint8_t ah = cpu_.ah();
  switch (ah) {
    case 0x0D:  // disk reset: the host writes as it goes
      return;
    case 0x0E:
      dos::set_current_drive(static_cast<char>('A' + cpu_.dl() % 26));
      cpu_.set_al(26);
      return;
    case 0x19:
      cpu_.set_al(static_cast<uint8_t>(dos::current_drive() - 'A'));
      return;
    case 0x1A:
      dta_ = static_cast<uint32_t>(cpu_.ds()) << 16 | cpu_.dx();
      return;
    case 0x2F:
      cpu_.set_es(static_cast<uint16_t>(dta_ >> 16));
      cpu_.set_bx(static_cast<uint16_t>(dta_));
      return;
    case 0x1B:
    case 0x1C:
    case 0x36: {
      int drive = ah == 0x1B ? 0 : cpu_.dl();
      char letter = drive == 0 ? dos::current_drive() : static_cast<char>('A' + drive - 1);
      struct statvfs vs;
      std::string root = dos::drive_root(letter);
      if (root.empty() || statvfs(root.c_str(), &vs) != 0) {
        if (ah == 0x36)
          cpu_.set_ax(0xFFFF);
        else
          cpu_.set_al(0xFF);
        return;
      }
      // 32 KiB clusters of 512-byte sectors: up to 2 GB, as DOS could count.
      auto clusters = [](uint64_t bytes) {
        return static_cast<uint16_t>(std::min<uint64_t>(bytes / 32768, 65535));
      };
      uint16_t total = clusters(static_cast<uint64_t>(vs.f_blocks) * vs.f_frsize);
      uint16_t avail = clusters(static_cast<uint64_t>(vs.f_bavail) * vs.f_frsize);
      if (ah == 0x36) {
        cpu_.set_ax(64);
        cpu_.set_bx(avail);
        cpu_.set_cx(512);
        cpu_.set_dx(std::max(total, avail));
      } else {
        cpu_.set_al(64);
        cpu_.set_cx(512);
        cpu_.set_dx(total);
        cpu_.set_ds(layout::kDosSeg);
        cpu_.set_bx(layout::kMediaByteOff);
      }
      return;
    }
    case 0x39:
    case 0x3A:
    case 0x3B: {
      std::string host, full;
      if (int e = host_of(dos_string(cpu_.ds(), cpu_.dx()), &host, &full)) return fail(e);
      int e = ah == 0x39   ? dos::make_dir(full)
              : ah == 0x3A ? dos::remove_dir(full)
                           : dos::change_dir(full);
      if (e) return fail(e == 2 ? 3 : e);
      ok();
      return;
    }
    case 0x47: {
      char letter = cpu_.dl() == 0 ? dos::current_drive() : static_cast<char>('A' + cpu_.dl() - 1);
      if (!dos::drive_mapped(letter)) return fail(15);
      std::string dir = dos_upper(utf8_to_cp437(dos::current_dir(letter))).substr(0, 63);
      uint32_t at = lin(cpu_.ds(), cpu_.si());
      mem_.write_block(at, dir);
      mem_.poke8(at + static_cast<uint32_t>(dir.size()), 0);
      cpu_.set_ax(0x0100);
      ok();
      return;
    }
    case 0x3C:
    case 0x5B: {
      uint16_t h = 0;
      std::string path = dos_string(cpu_.ds(), cpu_.dx());
      int e = open_path(path, 2, true, ah == 0x3C, ah == 0x5B, &h);
      if (e) return fail(e);
      if (cpu_.cx() & 1)
        if (OpenFile* f = files_.get(sft_of(h)); f && f->fd >= 0) fchmod(f->fd, 0444);
      cpu_.set_ax(h);
      ok();
      return;
    }
    case 0x3D: {
      uint16_t h = 0;
      int e = open_path(dos_string(cpu_.ds(), cpu_.dx()), cpu_.al(), false, false, false, &h);
      if (e) return fail(e);
      cpu_.set_ax(h);
      ok();
      return;
    }
    case 0x3E: {
      int s = sft_of(cpu_.bx());
      if (s < 0) return fail(6);
      mem_.poke8(jft_address(psp_) + cpu_.bx(), 0xFF);
      files_.release(s);
      ok();
      return;
    }
    case 0x3F: {
      uint16_t done = 0;
      int e = read_handle(cpu_.bx(), lin(cpu_.ds(), cpu_.dx()), cpu_.cx(), &done);
      if (e == kWaiting) return;
      if (e) return fail(e);
      cpu_.set_ax(done);
      ok();
      return;
    }
    case 0x40: {
      OpenFile* f = files_.get(sft_of(cpu_.bx()));
      if (f && f->device == Device::kCon && check_break()) return;
      uint16_t done = 0;
      int e = write_handle(cpu_.bx(), lin(cpu_.ds(), cpu_.dx()), cpu_.cx(), &done);
      if (e) return fail(e);
      cpu_.set_ax(done);
      ok();
      return;
    }
    case 0x41: {
      std::string path = dos_string(cpu_.ds(), cpu_.dx());
      std::string host;
      if (device_of(path) != Device::kNone) return fail(5);
      if (int e = host_of(path, &host)) return fail(e);
      struct stat sb;
      if (lstat(host.c_str(), &sb) != 0) return fail(open_error(host, errno));
      if (S_ISDIR(sb.st_mode) || access(parent_dir(host).c_str(), W_OK) != 0) return fail(5);
      if (!(sb.st_mode & S_IWUSR) && !S_ISLNK(sb.st_mode)) return fail(5);  // read-only
      if (unlink(host.c_str()) != 0) return fail(dos_error(errno));
      ok();
      return;
    }
    case 0x42: {
      OpenFile* f = files_.get(sft_of(cpu_.bx()));
      if (f == nullptr) return fail(6);
      if (cpu_.al() > 2) return fail(1);
      if (f->fd < 0) {
        cpu_.set_ax(0);
        cpu_.set_dx(0);
        ok();
        return;
      }
      auto offset = static_cast<int32_t>(static_cast<uint32_t>(cpu_.cx()) << 16 | cpu_.dx());
      int whence = cpu_.al() == 0 ? SEEK_SET : cpu_.al() == 1 ? SEEK_CUR : SEEK_END;
      off_t at = lseek(f->fd,
                       cpu_.al() == 0 ? static_cast<off_t>(static_cast<uint32_t>(offset))
                                      : static_cast<off_t>(offset),
                       whence);
      if (at < 0) return fail(errno == ESPIPE ? 1 : 25);
      cpu_.set_ax(static_cast<uint16_t>(at));
      cpu_.set_dx(static_cast<uint16_t>(at >> 16));
      ok();
      return;
    }
    case 0x43: {
      std::string host;
      std::string path = dos_string(cpu_.ds(), cpu_.dx());
      if (int e = host_of(path, &host)) return fail(e);
      struct stat sb;
      if (stat(host.c_str(), &sb) != 0) return fail(open_error(host, errno));
      if (cpu_.al() == 0x00) {
        uint16_t attr = S_ISDIR(sb.st_mode) ? 0x10 : 0x20;
        if (access(host.c_str(), W_OK) != 0) attr |= 0x01;
        cpu_.set_cx(attr);
        cpu_.set_ax(attr);
        ok();
        return;
      }
      if (cpu_.al() != 0x01) return fail(1);
      if (!S_ISDIR(sb.st_mode)) {
        // Read-only is the only attribute a host file keeps.
        mode_t m = sb.st_mode & 07777;
        m = (cpu_.cx() & 1) ? (m & ~static_cast<mode_t>(0222)) : (m | S_IWUSR);
        if (chmod(host.c_str(), m) != 0) return fail(dos_error(errno));
      }
      ok();
      return;
    }
    case 0x45:
    case 0x46: {
      int s = sft_of(cpu_.bx());
      if (s < 0) return fail(6);
      if (ah == 0x45) {
        int h = new_handle(s);
        if (h < 0) return fail(4);
        files_.retain(s);
        cpu_.set_ax(static_cast<uint16_t>(h));
      } else {
        uint16_t to = cpu_.cx();
        if (to >= jft_size(psp_)) return fail(6);
        if (to == cpu_.bx()) return ok();
        if (int old = sft_of(to); old >= 0) files_.release(old);
        mem_.poke8(jft_address(psp_) + to, static_cast<uint8_t>(s));
        files_.retain(s);
      }
      ok();
      return;
    }
    case 0x56: {
      std::string from = dos_string(cpu_.ds(), cpu_.dx());
      std::string to = dos_string(cpu_.es(), cpu_.di());
      std::string hfrom, hto, ffrom, fto;
      if (int e = host_of(from, &hfrom, &ffrom)) return fail(e);
      if (int e = host_of(to, &hto, &fto)) return fail(e);
      if (ffrom[0] != fto[0]) return fail(17);  // not the same drive
      struct stat sb;
      if (lstat(hfrom.c_str(), &sb) != 0) return fail(open_error(hfrom, errno));
      if (lstat(hto.c_str(), &sb) == 0) return fail(5);
      if (rename(hfrom.c_str(), hto.c_str()) != 0) return fail(open_error(hto, errno));
      ok();
      return;
    }
    case 0x57: {
      OpenFile* f = files_.get(sft_of(cpu_.bx()));
      if (f == nullptr) return fail(6);
      if (cpu_.al() == 0x00) {
        struct stat sb;
        time_t t = f->fd >= 0 && fstat(f->fd, &sb) == 0 ? sb.st_mtim.tv_sec : time(nullptr);
        tm lt{};
        localtime_r(&t, &lt);
        cpu_.set_cx(dos_time(lt));
        cpu_.set_dx(dos_date(lt));
        ok();
        return;
      }
      if (cpu_.al() != 0x01) return fail(1);
      if (f->fd >= 0) {
        tm lt{};
        lt.tm_year = (cpu_.dx() >> 9) + 80;
        lt.tm_mon = ((cpu_.dx() >> 5) & 15) - 1;
        lt.tm_mday = cpu_.dx() & 31;
        lt.tm_hour = cpu_.cx() >> 11;
        lt.tm_min = (cpu_.cx() >> 5) & 63;
        lt.tm_sec = (cpu_.cx() & 31) * 2;
        lt.tm_isdst = -1;
        timespec ts[2] = {{0, UTIME_OMIT}, {mktime(&lt), 0}};
        futimens(f->fd, ts);
      }
      ok();
      return;
    }
    case 0x5A: {
      uint32_t at = lin(cpu_.ds(), cpu_.dx());
      std::string dir = mem_.read_asciz(at, 64);
      if (!dir.empty() && dir.back() != '\\' && dir.back() != ':') dir += '\\';
      for (unsigned n = 0; n < 1000; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%08X",
                      static_cast<unsigned>(now_ms() & 0x0FFFFFFF) + n * 7919u);
        uint16_t h = 0;
        int e = open_path(dir + name, 2, true, false, true, &h);
        if (e == 80) continue;
        if (e) return fail(e);
        mem_.write_block(at, dir + name);
        mem_.poke8(at + static_cast<uint32_t>(dir.size()) + 8, 0);
        cpu_.set_ax(h);
        ok();
        return;
      }
      return fail(5);
    }
    case 0x5C: {
      OpenFile* f = files_.get(sft_of(cpu_.bx()));
      if (f == nullptr) return fail(6);
      if (f->fd < 0) return ok();
      struct flock lk {};
      lk.l_type = cpu_.al() == 0 ? F_WRLCK : F_UNLCK;
      lk.l_whence = SEEK_SET;
      lk.l_start = static_cast<off_t>(static_cast<uint32_t>(cpu_.cx()) << 16 | cpu_.dx());
      lk.l_len = static_cast<off_t>(static_cast<uint32_t>(cpu_.si()) << 16 | cpu_.di());
      if (fcntl(f->fd, F_SETLK, &lk) != 0) {
        // A file opened for reading takes a read lock instead.
        lk.l_type = lk.l_type == F_WRLCK ? F_RDLCK : lk.l_type;
        if (fcntl(f->fd, F_SETLK, &lk) != 0) return fail(errno == EBADF ? 6 : 33);
      }
      ok();
      return;
    }
    case 0x60: {
      std::string path = dos_string(cpu_.ds(), cpu_.si());
      std::string host, full;
      if (int e = host_of(path, &host, &full)) return fail(e);
      std::string shown = program_view(full).substr(0, 127);
      uint32_t at = lin(cpu_.es(), cpu_.di());
      mem_.write_block(at, shown);
      mem_.poke8(at + static_cast<uint32_t>(shown.size()), 0);
      ok();
      return;
    }
    case 0x67: {
      uint16_t want = cpu_.bx();
      if (want <= jft_size(psp_)) return ok();
      if (want > 255) want = 255;
      uint16_t seg = 0, largest = 0;
      if (int e = blocks_.allocate(static_cast<uint16_t>((want + 15) / 16), psp_, &seg, &largest))
        return fail(e);
      uint32_t table = lin(seg, 0);
      mem_.fill(table, want, 0xFF);
      mem_.write_block(table, mem_.read_block(jft_address(psp_), jft_size(psp_)));
      mem_.poke16(lin(psp_, 0x32), want);
      mem_.poke16(lin(psp_, 0x34), 0);
      mem_.poke16(lin(psp_, 0x36), seg);
      ok();
      return;
    }
    case 0x68:
    case 0x6A: {
      OpenFile* f = files_.get(sft_of(cpu_.bx()));
      if (f == nullptr) return fail(6);
      if (f->fd >= 0 && !f->host.empty()) fsync(f->fd);
      ok();
      return;
    }
    case 0x6C: {
      std::string path = dos_string(cpu_.ds(), cpu_.si());
      uint8_t if_exists = cpu_.dl() & 0x0F, if_new = cpu_.dl() >> 4;
      std::string host;
      bool exists = false;
      if (device_of(path) != Device::kNone) {
        exists = true;
      } else if (host_of(path, &host) == 0) {
        struct stat sb;
        exists = stat(host.c_str(), &sb) == 0;
      }
      uint16_t h = 0;
      int e;
      uint16_t action;
      if (exists) {
        if (if_exists == 0) return fail(80);
        e = open_path(path, cpu_.bl(), false, if_exists == 2, false, &h);
        action = if_exists == 2 ? 3 : 1;
      } else {
        if (if_new == 0) return fail(2);
        e = open_path(path, 2, true, true, false, &h);
        action = 2;
      }
      if (e) return fail(e);
      cpu_.set_ax(h);
      cpu_.set_cx(action);
      ok();
      return;
    }
    default:
      fail(1);
      return;
  }
}

}  // namespace bx::engine
