#include "command/dosbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "dos/command_line.h"
#include "dos/drives.h"
#include "dos/search_path.h"
#include "platform/child.h"
#include "platform/environment.h"

namespace bx::dos {
namespace {

// DOSBox keeps Z: for its own programs; a program outside every mapped
// drive is reached through this one when it is free.
constexpr char kProgramDrive = 'Y';

std::string lower_ext(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool has_mz_header(const std::string& path) {
  char head[2] = {};
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = read(fd, head, 2) == 2;
  close(fd);
  return ok && head[0] == 'M' && head[1] == 'Z';
}

// Text that can stand in a line of the [autoexec] section: no control
// characters (a line end would start a command of its own) and, inside the
// quotes of a mount line, no quote.
bool fits_line(std::string_view s, bool quoted) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || (quoted && c == '"')) return false;
  return true;
}

// DOSBox's [autoexec] is a batch file: a percent sign must be doubled.
std::string batch_text(std::string_view s) {
  std::string out;
  for (char c : s) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

std::optional<std::string> find_on_path(const char* name) {
  for (const std::string& dir : search_dirs()) {
    std::string full = dir + "/" + name;
    if (access(full.c_str(), X_OK) == 0) return full;
  }
  return std::nullopt;
}

bool has_display() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
}

}  // namespace

bool is_dos_program(const std::string& host_path) {
  if (access(host_path.c_str(), X_OK) == 0) return false;
  std::string ext = lower_ext(host_path);
  return ext == "com" || (ext == "exe" && has_mz_header(host_path));
}

std::optional<std::string> dosbox_config(const std::string& host_path, std::string_view tail,
                                         std::string* why) {
  std::string conf = "[sdl]\nfullscreen=false\n[mixer]\nnosound=true\n[autoexec]\n";
  for (char d = 'A'; d <= 'Y'; ++d) {
    std::string root = drive_root(d);
    if (root.empty() || !fits_line(root, true)) continue;
    conf += std::string("mount ") + d + " \"" + batch_text(root) + "\"\n";
  }
  std::string program;
  if (auto dos = to_dos(host_path); dos && drive_mapped((*dos)[0])) {
    program = *dos;
  } else {
    std::string folder = std::filesystem::path(host_path).parent_path().string();
    if (drive_mapped(kProgramDrive) || !fits_line(folder, true)) {
      *why = "its folder cannot be given to DOSBox";
      return std::nullopt;
    }
    conf += std::string("mount ") + kProgramDrive + " \"" + batch_text(folder) + "\"\n";
    program = std::string(1, kProgramDrive) + ":\\" +
              std::filesystem::path(host_path).filename().string();
  }
  if (!fits_line(tail, false)) {
    *why = "an argument holds a control character";
    return std::nullopt;
  }
  std::string line = batch_text(program) + batch_text(tail);
  conf += std::string(1, current_drive()) + ":\n";
  if (fits_line(current_dir(), false)) conf += "cd \\" + batch_text(current_dir()) + "\n";
  conf += line + "\nexit\n";
  return conf;
}

int run_dos_program(const std::string& host_path, std::string_view tail, ChildFds fds,
                    std::string* why) {
  auto dosbox = find_on_path("dosbox");
  if (!dosbox) {
    *why = "a DOS program (install dosbox to run it)";
    return -1;
  }
  auto conf = dosbox_config(host_path, tail, why);
  if (!conf) return -1;
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  std::string scratch = (tmp.empty() ? std::string("/tmp") : tmp.string()) + "/bxdosbox.XXXXXX";
  if (!mkdtemp(scratch.data())) {
    *why = std::string("no scratch folder: ") + std::strerror(errno);
    return -1;
  }
  std::string conf_path = scratch + "/run.conf";
  { std::ofstream(conf_path) << *conf; }
  int status;
  {
    // DOSBox writes its own settings below HOME: a scratch folder keeps the
    // user's untouched.
    ScopedEnv home("HOME", scratch);
    // With no display, SDL draws the DOS screen as text in the terminal;
    // with no terminal either, nothing is drawn.
    std::optional<ScopedEnv> video, audio;
    if (!has_display() && !isatty(fds.out)) {
      video.emplace("SDL_VIDEODRIVER", "dummy");
      audio.emplace("SDL_AUDIODRIVER", "dummy");
    }
    int quiet = isatty(fds.out) ? -1 : open("/dev/null", O_WRONLY | O_CLOEXEC);
    int err = 0;
    std::vector<std::string> env = host_environment();
    status = run_program(*dosbox, {*dosbox, "-conf", conf_path},
                         {fds.in, quiet >= 0 ? quiet : fds.out}, &err, &env);
    if (quiet >= 0) close(quiet);
    if (status < 0) *why = std::string("DOSBox: ") + std::strerror(err);
  }
  std::filesystem::remove_all(scratch, ec);
  return status < 0 ? -1 : 0;
}

}  // namespace bx::dos
