#include "dos/login_start.h"

#include <cstdlib>

#include "dos/drives.h"
#include "platform/hostfile.h"

namespace bx::dos {
namespace {

// A word for the shell: in single quotes, a quote inside as '\''.
std::string shell_word(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string block() {
  std::string drives;
  if (const char* d = std::getenv("BRAXOLIN_DRIVES"); d && *d)
    drives = "BRAXOLIN_DRIVES=" + shell_word(d) + " ";
  std::string root = drive_root('C');
  std::string cd = root.empty() ? "" : "cd " + shell_word(root) + " && ";
  return std::string("\n") + kLoginStartMark +
         " (remove this block to undo) >>>\n"
         "if [ -z \"${BRAXOLIN_MENU-}\" ] && [ -t 0 ] && [ -t 1 ] && "
         "command -v menu >/dev/null 2>&1; then\n"
         "  case $- in\n"
         "    *i*) BRAXOLIN_MENU=1; export BRAXOLIN_MENU; (" +
         cd + drives +
         "menu) ;;\n"
         "  esac\n"
         "fi\n"
         "# <<< Braxolin <<<\n";
}

}  // namespace

std::optional<std::string> add_login_start() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  std::string path = std::string(home) + "/.profile";
  std::string old;
  int e = read_file(path, old);
  // A file that is there but cannot be read is not replaced by a shorter one.
  if (e != 0 && (e != DOS_FILE_NOT_FOUND || host_info(path).exists)) return std::nullopt;
  if (old.find(kLoginStartMark) != std::string::npos) return path;
  // The user's file whole with the block behind it, or as it was: a block
  // cut short by a full disk would break every login. A link to the file
  // (a dotfile kept elsewhere) is followed.
  if (replace_file(path, old + block()) != 0) return std::nullopt;
  return path;
}

}  // namespace bx::dos
