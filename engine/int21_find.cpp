// INT 21h 4Eh/4Fh: find first and next through the DTA. A search's matches
// are kept here under a number written into the DTA's reserved bytes, so a
// program may copy its DTA or drop a search halfway.
#include <sys/stat.h>

#include "dos/drives.h"
#include "engine/session.h"

namespace bx::engine {
namespace {

constexpr size_t kMaxSearches = 64;
constexpr uint32_t kIdAt = 0x0D;  // in the DTA's reserved part

}  // namespace

uint32_t Session::start_search(const std::string& pattern, uint8_t attr, int* error) {
  size_t cut = pattern.find_last_of("\\:/");
  std::string dir = cut == std::string::npos ? "." : pattern.substr(0, cut + 1);
  std::string name = cut == std::string::npos ? pattern : pattern.substr(cut + 1);
  if (dir.size() > 1 && dir.back() == '\\' && dir[dir.size() - 2] != ':') dir.pop_back();
  if (!dos_path(name, true)) {
    *error = 2;
    return 0;
  }
  std::string host, full;
  if (int e = host_of(dir, &host, &full)) {
    *error = e;
    return 0;
  }
  struct stat sb;
  if (stat(host.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) {
    *error = 3;
    return 0;
  }
  if (attr == 0x08) {  // the volume label alone: the drives have none
    *error = 18;
    return 0;
  }
  Search s;
  s.entries = search_dir(host, fcb_form(name.empty() ? "*.*" : name), attr, full.size() <= 3);
  if (s.entries.empty()) {
    *error = 18;
    return 0;
  }
  while (searches_.size() >= kMaxSearches) searches_.erase(searches_.begin());
  uint32_t id = next_search_++;
  if (next_search_ == 0) next_search_ = 1;
  searches_[id] = std::move(s);
  return id;
}

const DirMatch* Session::next_match(uint32_t id) {
  auto it = searches_.find(id);
  if (it == searches_.end()) return nullptr;
  Search& s = it->second;
  if (s.next >= s.entries.size()) {
    searches_.erase(it);
    return nullptr;
  }
  return &s.entries[s.next++];
}

void Session::int21_find() {
  uint32_t dta = lin(static_cast<uint16_t>(dta_ >> 16), static_cast<uint16_t>(dta_));
  uint32_t id;
  if (cpu_.ah() == 0x4E) {
    int error = 0;
    id = start_search(dos_string(cpu_.ds(), cpu_.dx()), static_cast<uint8_t>(cpu_.cx()), &error);
    if (id == 0) return fail(error);
    mem_.fill(dta, 0x15, 0);
    mem_.poke8(dta, static_cast<uint8_t>(dos::current_drive() - 'A' + 1));
    mem_.poke32(dta + kIdAt, id);
  } else {
    id = mem_.read32(dta + kIdAt);
  }
  for (;;) {
    const DirMatch* m = next_match(id);
    if (m == nullptr) return fail(18);
    struct stat sb;
    if (stat(m->host.c_str(), &sb) != 0) continue;  // gone meanwhile
    mem_.poke8(dta + 0x15, dos_attributes(m->host, sb));
    mem_.poke16(dta + 0x16, dos_time_of(sb.st_mtim.tv_sec));
    mem_.poke16(dta + 0x18, dos_date_of(sb.st_mtim.tv_sec));
    mem_.poke32(dta + 0x1A, S_ISDIR(sb.st_mode) ? 0 : static_cast<uint32_t>(sb.st_size));
    mem_.fill(dta + 0x1E, 13, 0);
    mem_.write_block(dta + 0x1E, m->name);
    ok();
    return;
  }
}

}  // namespace bx::engine
