#include "platform/fileinfo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/command.h"
#include "platform/dosfiles.h"

namespace bx::dos {
namespace {

bool host_stat(std::string_view dospath, std::string& host, struct stat& sb) {
  return host_path(dospath, host) == 0 && ::stat(host.c_str(), &sb) == 0;
}

}  // namespace

bool is_program(std::string_view dospath) {
  std::string host;
  struct stat sb;
  if (!host_stat(dospath, host, sb) || !S_ISREG(sb.st_mode)) return false;
  return has_program_extension(dospath) || ::access(host.c_str(), X_OK) == 0;
}

bool same_file(std::string_view a, std::string_view b) {
  std::string ha, hb;
  struct stat sa, sb;
  if (!host_stat(a, ha, sa) || !host_stat(b, hb, sb)) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool is_folder(std::string_view dospath) {
  std::string host;
  struct stat sb;
  return host_stat(dospath, host, sb) && S_ISDIR(sb.st_mode);
}

}  // namespace bx::dos
