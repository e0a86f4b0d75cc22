#include "command/dosbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "dos/drives.h"
#include "dos/search_path.h"
#include "platform/child.h"
#include "platform/environment.h"
#include "platform/tty_signals.h"

namespace bx::dos {
namespace {

// DOSBox keeps Z: for its own programs; a program outside every mapped
// drive is reached through this one when it is free.
constexpr char kProgramDrive = 'Y';
constexpr std::string_view kScratchPrefix = "bxdosbox.";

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

std::string temp_folder() {
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  return tmp.empty() ? std::string("/tmp") : tmp.string();
}

// Signals that end this process while DOSBox runs go to DOSBox first, so
// that the wait below returns and the scratch folder is removed; the
// signal then ends this process as it would have.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_signal = 0;

void forward(int sig) {
  if (g_signal == 0) g_signal = sig;
  if (g_child > 0) kill(static_cast<pid_t>(g_child), sig);
}

class Forwarding {
 public:
  Forwarding() {
    struct sigaction sa {};
    sa.sa_handler = forward;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
      sigaction(kSignals[i], nullptr, &saved_[i]);
      if (saved_[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &sa, nullptr);
    }
    g_signal = 0;
  }
  ~Forwarding() {
    g_child = 0;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &saved_[i], nullptr);
  }
  Forwarding(const Forwarding&) = delete;
  Forwarding& operator=(const Forwarding&) = delete;

 private:
  static constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
  struct sigaction saved_[4];
};

}  // namespace

bool dosbox_has_window() {
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* v = std::getenv(var); v && *v) return true;
  return false;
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
    *why = "its command line holds a control character";
    return std::nullopt;
  }
  conf += std::string(1, current_drive()) + ":\n";
  if (fits_line(current_dir(), false)) conf += "cd \\" + batch_text(current_dir()) + "\n";
  conf += batch_text(program) + batch_text(tail) + "\nexit\n";
  return conf;
}

void sweep_dosbox_scratch(const std::string& folder) {
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  uid_t me = geteuid();
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name.substr(0, kScratchPrefix.size()) != kScratchPrefix) continue;
    // bxdosbox.PID.XXXXXX: the run's process is gone (a kill it could not
    // catch), so nothing uses the folder.
    std::string_view rest = name.substr(kScratchPrefix.size());
    size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0) continue;
    char* end = nullptr;
    std::string pid_text(rest.substr(0, dot));
    long pid = std::strtol(pid_text.c_str(), &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    std::string path = folder + "/" + std::string(name);
    struct stat sb;
    if (lstat(path.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode) || sb.st_uid != me) continue;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  closedir(d);
}

int run_in_dosbox(const std::string& host_path, std::string_view tail, ChildFds fds,
                  std::string* why) {
  auto dosbox = find_on_path("dosbox");
  if (!dosbox) {
    *why = "install DOSBox (Debian package dosbox) to run it in a window";
    return -1;
  }
  auto conf = dosbox_config(host_path, tail, why);
  if (!conf) return -1;
  // From the scratch folder's making to its removal, a signal that would
  // end this process is held for DOSBox (and this process ends after).
  Forwarding forwarding;
  std::string tmp = temp_folder();
  sweep_dosbox_scratch(tmp);
  std::string scratch =
      tmp + "/" + std::string(kScratchPrefix) + std::to_string(getpid()) + ".XXXXXX";
  if (!mkdtemp(scratch.data())) {
    *why = std::string("no scratch folder: ") + std::strerror(errno);
    return -1;
  }
  std::string conf_path = scratch + "/run.conf";
  { std::ofstream(conf_path) << *conf; }
  // DOSBox writes its own settings below HOME: the scratch folder keeps the
  // user's untouched. Its banner, log and sound errors go to a log there.
  std::string log_path = scratch + "/dosbox.log";
  int log = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
  std::vector<std::string> argv{*dosbox, "-conf", conf_path};
  int status = -1;
  if (g_signal == 0) {
    ScopedEnv home("HOME", scratch);
    // PATH in the host's form, whichever form the interpreter keeps.
    std::vector<std::string> env = host_environment();
    ChildSignalGuard guard;
    int err = 0;
    pid_t pid = start_program(
        *dosbox, argv,
        {none >= 0 ? none : fds.in, log >= 0 ? log : fds.out, log >= 0 ? log : fds.err}, &err,
        &env);
    if (pid > 0) {
      g_child = pid;
      if (g_signal != 0) kill(pid, g_signal);  // one that came while it started
      status = wait_program(pid);
      g_child = 0;
    } else {
      *why = std::string("DOSBox: ") + std::strerror(err);
    }
  }
  int sig = g_signal;
  if (log >= 0) close(log);
  if (none >= 0) close(none);
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  // A signal that came (an interrupt only before DOSBox ran: while it runs,
  // the user's interrupt is DOSBox's) ends this process now that nothing is
  // left behind.
  if (sig != 0) tty::die_of(sig);
  return status < 0 ? -1 : 0;
}

}  // namespace bx::dos
