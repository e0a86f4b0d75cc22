#pragma once
// Directory searches as DOS makes them (find first/next, by handle or by
// FCB): the 8.3 names of a host folder matching an 11-character pattern,
// with the attributes asked for, and DOS's attributes, dates and times of
// a host file.
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

namespace bx::engine {

struct DirMatch {
  std::string name;  // 8.3, CP437, upper case
  std::string host;  // host path
};

// Entries of dir_host whose DOS names match pattern11. Plain files always;
// folders with attribute bit 10h; "." and ".." first inside a folder (not
// at a drive's root, given by at_root). Sorted by name.
std::vector<DirMatch> search_dir(const std::string& dir_host, const std::string& pattern11,
                                 uint8_t attr, bool at_root);

uint8_t dos_attributes(const std::string& host, const struct stat& sb);
uint16_t dos_date_of(int64_t mtime);
uint16_t dos_time_of(int64_t mtime);

}  // namespace bx::engine
