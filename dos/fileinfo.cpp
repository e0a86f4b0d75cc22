#include "dos/fileinfo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

#include "dos/command_line.h"
#include "dos/files.h"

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

int64_t file_size(std::string_view dospath) {
  std::string host;
  struct stat sb;
  if (!host_stat(dospath, host, sb) || S_ISDIR(sb.st_mode)) return -1;
  return static_cast<int64_t>(sb.st_size);
}

int64_t edit_limit() {
  constexpr int64_t kDefault = 64LL << 20;
  const char* text = std::getenv("BRAXOLIN_EDIT_MAX");
  if (text == nullptr || *text == '\0') return kDefault;
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || n < 0) return kDefault;
  int shift = 0;
  switch (*end == '\0' ? '\0' : std::toupper(static_cast<unsigned char>(*end))) {
    case '\0':
      break;
    case 'K':
      shift = 10;
      break;
    case 'M':
      shift = 20;
      break;
    case 'G':
      shift = 30;
      break;
    default:
      return kDefault;
  }
  if (shift != 0 && end[1] != '\0') return kDefault;
  if (n > (std::numeric_limits<int64_t>::max() >> shift))
    return std::numeric_limits<int64_t>::max();
  return static_cast<int64_t>(n) << shift;
}

}  // namespace bx::dos
