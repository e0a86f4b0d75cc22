#include "engine/program_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ascii_case.h"
#include "platform/hostfile.h"

namespace bx::engine {
namespace {

// Larger than any program real mode can hold, with room for overlays
// kept in the same file (read by the program itself, not loaded here).
constexpr off_t kMaxProgram = 16 << 20;

std::string lower_ext(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return ascii_lower(path.substr(dot + 1));
}

bool has_mz_header(const std::string& path) {
  char head[2] = {};
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = read(fd, head, 2) == 2;
  close(fd);
  return ok && head[0] == 'M' && head[1] == 'Z';
}

}  // namespace

bool is_dos_program(const std::string& host_path) {
  if (access(host_path.c_str(), X_OK) == 0) return false;
  std::string ext = lower_ext(host_path);
  return ext == "com" || (ext == "exe" && has_mz_header(host_path));
}

int read_program_file(const std::string& host_path, std::string* out) {
  HostFile f;
  if (int e = f.open(host_path, false)) return e;
  struct stat sb;
  if (fstat(f.fd(), &sb) != 0) return dos_error(errno);
  if (!S_ISREG(sb.st_mode)) return DOS_ACCESS_DENIED;
  if (sb.st_size > kMaxProgram) return 8;
  out->assign(static_cast<size_t>(sb.st_size), '\0');
  // Only the load module matters; a file that changed size meanwhile
  // gives what could be read.
  ssize_t got = 0, n;
  while (got < sb.st_size &&
         (n = read(f.fd(), out->data() + got, static_cast<size_t>(sb.st_size - got))) > 0)
    got += n;
  out->resize(static_cast<size_t>(got));
  return 0;
}

}  // namespace bx::engine
