#include "engine/dir_search.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>

#include "engine/dos_names.h"
#include "platform/hostfile.h"

namespace bx::engine {

uint8_t dos_attributes(const std::string& host, const struct stat& sb) {
  uint8_t a = S_ISDIR(sb.st_mode) ? 0x10 : 0x20;
  if (access(host.c_str(), W_OK) != 0) a |= 0x01;
  return a;
}

uint16_t dos_date_of(int64_t mtime) {
  time_t t = static_cast<time_t>(mtime);
  tm lt{};
  localtime_r(&t, &lt);
  if (lt.tm_year < 80) return 1 << 5 | 1;  // 1 January 1980: DOS knows nothing earlier
  if (lt.tm_year > 207) lt.tm_year = 207;
  return static_cast<uint16_t>((lt.tm_year - 80) << 9 | (lt.tm_mon + 1) << 5 | lt.tm_mday);
}

uint16_t dos_time_of(int64_t mtime) {
  time_t t = static_cast<time_t>(mtime);
  tm lt{};
  localtime_r(&t, &lt);
  if (lt.tm_year < 80) return 0;
  return static_cast<uint16_t>(lt.tm_hour << 11 | lt.tm_min << 5 | lt.tm_sec / 2);
}

std::vector<DirMatch> search_dir(const std::string& dir_host, const std::string& pattern11,
                                 uint8_t attr, bool at_root) {
  std::vector<DirMatch> out, dots;
  DIR* d = opendir(dir_host.c_str());
  if (!d) return out;
  std::string base = dir_host == "/" ? "" : dir_host;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    bool dot = n == "." || n == "..";
    if (dot && (at_root || !(attr & 0x10))) continue;
    if (!dot && is_temp_name(n)) continue;
    auto name = dos_name_of_host(n);
    if (!name || !fcb_match(pattern11, fcb_form(*name))) continue;
    std::string host = base + "/" + n;
    struct stat sb;
    if (stat(host.c_str(), &sb) != 0) continue;
    if (S_ISDIR(sb.st_mode) && !(attr & 0x10)) continue;
    if (!S_ISDIR(sb.st_mode) && !S_ISREG(sb.st_mode)) continue;
    (dot ? dots : out).push_back(DirMatch{*name, host});
  }
  closedir(d);
  std::sort(out.begin(), out.end(),
            [](const DirMatch& a, const DirMatch& b) { return a.name < b.name; });
  std::sort(dots.begin(), dots.end(),
            [](const DirMatch& a, const DirMatch& b) { return a.name < b.name; });
  dots.insert(dots.end(), out.begin(), out.end());
  return dots;
}

}  // namespace bx::engine
