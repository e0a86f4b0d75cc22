// INT 21h: the File Control Block calls of DOS 1 that old programs still
// make: open, create, close, sequential and random records, size, delete,
// rename, find, and parsing a name into an FCB. The FCB's reserved bytes
// hold the number of our open file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "dos/drives.h"
#include "engine/fcb.h"
#include "engine/session.h"

namespace bx::engine {
namespace {

constexpr uint16_t kMagic = 0x5842;  // "BX" at FCB+18h, our file's number at +1Ah

}  // namespace

void Session::int21_fcb() {
  uint8_t ah = cpu_.ah();
  if (ah == 0x29) {
    uint32_t src = lin(cpu_.ds(), cpu_.si());
    std::string text = mem_.read_block(src, 128);
    size_t used = 0;
    int r = parse_fcb_name(mem_, text, lin(cpu_.es(), cpu_.di()), cpu_.al(), &used);
    cpu_.set_si(static_cast<uint16_t>(cpu_.si() + used));
    cpu_.set_al(static_cast<uint8_t>(r));
    return;
  }
  uint32_t fcb = lin(cpu_.ds(), cpu_.dx());
  uint8_t attr = 0;
  bool extended = mem_.read8(fcb) == 0xFF;
  if (extended) {
    attr = mem_.read8(fcb + 6);
    fcb += 7;
  }
  uint8_t drive = mem_.read8(fcb);
  char letter = drive == 0 ? dos::current_drive() : static_cast<char>('A' + drive - 1);
  std::string name11 = mem_.read_block(fcb + 1, 11);
  std::string path = std::string(1, letter) + ":" + from_fcb_form(name11);
  uint32_t dta = lin(static_cast<uint16_t>(dta_ >> 16), static_cast<uint16_t>(dta_));

  auto file = [&]() -> FcbFile* {
    if (mem_.read16(fcb + 0x18) != kMagic) return nullptr;
    auto it = fcb_files_.find(mem_.read16(fcb + 0x1A));
    return it == fcb_files_.end() ? nullptr : &it->second;
  };
  auto record_size = [&] {
    uint16_t r = mem_.read16(fcb + 0x0E);
    return r == 0 ? uint16_t{128} : r;
  };
  auto set_size = [&](int fd) {
    struct stat sb;
    if (fstat(fd, &sb) == 0) {
      mem_.poke32(fcb + 0x10, static_cast<uint32_t>(sb.st_size));
      mem_.poke16(fcb + 0x14, dos_date_of(sb.st_mtim.tv_sec));
      mem_.poke16(fcb + 0x16, dos_time_of(sb.st_mtim.tv_sec));
    }
  };
  auto sequential = [&] {
    return static_cast<uint32_t>(mem_.read16(fcb + 0x0C)) * 128 + mem_.read8(fcb + 0x20);
  };
  auto set_sequential = [&](uint32_t rec) {
    mem_.poke16(fcb + 0x0C, static_cast<uint16_t>(rec / 128));
    mem_.poke8(fcb + 0x20, static_cast<uint8_t>(rec % 128));
  };
  auto random = [&] {
    uint32_t r = mem_.read32(fcb + 0x21);
    return record_size() >= 64 ? r & 0xFFFFFF : r;
  };
  // Reads count records at rec into the DTA: 0 all, 1 none, 3 a partial one.
  auto read_records = [&](FcbFile* f, uint32_t rec, uint16_t count, uint16_t* got) {
    uint16_t size = record_size();
    std::string buf(static_cast<size_t>(size) * count, '\0');
    ssize_t n = pread(f->fd, buf.data(), buf.size(), static_cast<off_t>(rec) * size);
    if (n < 0) n = 0;
    *got = static_cast<uint16_t>((n + size - 1) / size);
    mem_.write_block(dta, buf.substr(0, static_cast<size_t>(*got) * size));
    if (n == 0) return 1;
    return static_cast<size_t>(n) < buf.size() ? (n % size ? 3 : 1) : 0;
  };
  auto write_records = [&](FcbFile* f, uint32_t rec, uint16_t count) {
    uint16_t size = record_size();
    std::string buf = mem_.read_block(dta, static_cast<size_t>(size) * count);
    ssize_t n = pwrite(f->fd, buf.data(), buf.size(), static_cast<off_t>(rec) * size);
    set_size(f->fd);
    return n == static_cast<ssize_t>(buf.size()) ? 0 : 1;
  };
  auto open_fcb = [&](bool create) -> uint8_t {
    std::string host;
    if (host_of(path, &host) != 0) return 0xFF;
    struct stat sb;
    if (!create && (stat(host.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode))) return 0xFF;
    int fd = create ? open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)
                    : open(host.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && !create) fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0xFF;
    uint16_t id = next_fcb_++;
    if (next_fcb_ == 0) next_fcb_ = 1;
    if (auto old = fcb_files_.find(id); old != fcb_files_.end()) close(old->second.fd);
    fcb_files_[id] = FcbFile{fd, host};
    if (drive == 0) mem_.poke8(fcb, static_cast<uint8_t>(letter - 'A' + 1));
    mem_.poke16(fcb + 0x0C, 0);
    mem_.poke16(fcb + 0x0E, 128);
    set_size(fd);
    mem_.poke16(fcb + 0x18, kMagic);
    mem_.poke16(fcb + 0x1A, id);
    return 0;
  };
  // The matches of the FCB's name in its drive's current folder.
  auto matches = [&](uint8_t with) {
    std::string host, full;
    std::vector<DirMatch> found;
    if (host_of(std::string(1, letter) + ":.", &host, &full) == 0)
      found = search_dir(host, name11, with, full.size() <= 3);
    return found;
  };

  switch (ah) {
    case 0x0F:
    case 0x16:
      cpu_.set_al(open_fcb(ah == 0x16));
      return;
    case 0x10: {
      FcbFile* f = file();
      if (f == nullptr) {
        cpu_.set_al(0xFF);
        return;
      }
      close(f->fd);
      fcb_files_.erase(mem_.read16(fcb + 0x1A));
      mem_.poke16(fcb + 0x18, 0);
      cpu_.set_al(0);
      return;
    }
    case 0x11:
    case 0x12: {
      uint32_t id = mem_.read32(fcb + 0x0C);
      if (ah == 0x11) {
        Search s;
        s.entries = matches(attr);
        while (searches_.size() >= 64) searches_.erase(searches_.begin());
        id = next_search_++;
        if (next_search_ == 0) next_search_ = 1;
        searches_[id] = std::move(s);
        mem_.poke32(fcb + 0x0C, id);
      }
      for (;;) {
        const DirMatch* m = next_match(id);
        if (m == nullptr) {
          cpu_.set_al(0xFF);
          return;
        }
        struct stat sb;
        if (stat(m->host.c_str(), &sb) != 0) continue;
        uint32_t out = dta;
        if (extended) {
          mem_.fill(out, 7, 0);
          mem_.poke8(out, 0xFF);
          mem_.poke8(out + 6, attr);
          out += 7;
        }
        mem_.poke8(out, static_cast<uint8_t>(letter - 'A' + 1));
        mem_.fill(out + 1, 32, 0);
        mem_.write_block(out + 1, fcb_form(m->name));
        mem_.poke8(out + 12, dos_attributes(m->host, sb));
        mem_.poke16(out + 23, dos_time_of(sb.st_mtim.tv_sec));
        mem_.poke16(out + 25, dos_date_of(sb.st_mtim.tv_sec));
        mem_.poke32(out + 29, S_ISDIR(sb.st_mode) ? 0 : static_cast<uint32_t>(sb.st_size));
        cpu_.set_al(0);
        return;
      }
    }
    case 0x13: {
      bool any = false;
      for (const DirMatch& m : matches(0)) {
        struct stat sb;
        if (stat(m.host.c_str(), &sb) == 0 && S_ISREG(sb.st_mode) && (sb.st_mode & S_IWUSR) &&
            unlink(m.host.c_str()) == 0)
          any = true;
      }
      cpu_.set_al(any ? 0 : 0xFF);
      return;
    }
    case 0x17: {
      std::string to11 = mem_.read_block(fcb + 0x11, 11);
      bool any = false;
      for (const DirMatch& m : matches(0)) {
        std::string from11 = fcb_form(m.name), new11 = to11;
        for (size_t i = 0; i < 11; ++i)
          if (new11[i] == '?') new11[i] = from11[i];
        // The new name stays a name in the same folder: nothing a path is
        // made of.
        std::string to = from_fcb_form(new11);
        if (to.empty() || to[0] == '.' || to.find_first_of("\\/:") != std::string::npos ||
            !dos_path(to))
          continue;
        std::string dir = m.host.substr(0, m.host.rfind('/') + 1);
        std::string target = dir + host_text(to);
        struct stat sb;
        if (lstat(target.c_str(), &sb) == 0) continue;
        if (rename(m.host.c_str(), target.c_str()) == 0) any = true;
      }
      cpu_.set_al(any ? 0 : 0xFF);
      return;
    }
    case 0x14:
    case 0x15:
    case 0x21:
    case 0x22: {
      FcbFile* f = file();
      if (f == nullptr) {
        cpu_.set_al(1);
        return;
      }
      bool seq = ah == 0x14 || ah == 0x15;
      uint32_t rec = seq ? sequential() : random();
      uint16_t got = 0;
      int r = (ah == 0x14 || ah == 0x21) ? read_records(f, rec, 1, &got) : write_records(f, rec, 1);
      if (seq && r != 1) set_sequential(rec + 1);
      if (!seq) set_sequential(rec);
      cpu_.set_al(static_cast<uint8_t>(r));
      return;
    }
    case 0x23: {
      std::string host;
      struct stat sb;
      if (host_of(path, &host) != 0 || stat(host.c_str(), &sb) != 0) {
        cpu_.set_al(0xFF);
        return;
      }
      uint16_t size = record_size();
      mem_.poke32(fcb + 0x21, static_cast<uint32_t>((sb.st_size + size - 1) / size));
      cpu_.set_al(0);
      return;
    }
    case 0x24:
      mem_.poke32(fcb + 0x21, sequential());
      return;
    case 0x27:
    case 0x28: {
      FcbFile* f = file();
      uint16_t count = cpu_.cx();
      if (f == nullptr) {
        cpu_.set_al(1);
        cpu_.set_cx(0);
        return;
      }
      uint32_t rec = random();
      if (ah == 0x28 && count == 0) {
        // No records: the file's size becomes the random record's position.
        int r = ftruncate(f->fd, static_cast<off_t>(rec) * record_size());
        set_size(f->fd);
        cpu_.set_al(r == 0 ? 0 : 1);
        return;
      }
      uint16_t got = count;
      int r = ah == 0x27 ? read_records(f, rec, count, &got) : write_records(f, rec, count);
      mem_.poke32(fcb + 0x21, rec + got);
      set_sequential(rec + got);
      cpu_.set_cx(got);
      cpu_.set_al(static_cast<uint8_t>(r));
      return;
    }
    default:
      return;
  }
}

}  // namespace bx::engine
