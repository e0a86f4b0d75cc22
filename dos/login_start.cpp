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
  return std::string(kLoginStartMark) +
         " (remove this block to undo) >>>\n"
         "if [ -z \"${BRAXOLIN_MENU-}\" ] && [ -t 0 ] && [ -t 1 ] && "
         "command -v menu >/dev/null 2>&1; then\n"
         "  case $- in\n"
         "    *i*) BRAXOLIN_MENU=1; export BRAXOLIN_MENU; (" +
         cd + drives +
         "menu) ;;\n"
         "  esac\n"
         "fi\n" +
         kLoginStartEnd + "\n";
}

// The file's text with the block in place of the one there, or at its
// end; whether one was there.
bool with_block(std::string& text) {
  size_t from = text.find(kLoginStartMark);
  if (from != std::string::npos) {
    size_t end = text.find(kLoginStartEnd, from);
    size_t to = end == std::string::npos ? text.size() : text.find('\n', end);
    to = to == std::string::npos ? text.size() : to + 1;
    text.replace(from, to - from, block());
    return true;
  }
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += "\n" + block();
  return false;
}

}  // namespace

LoginStart add_login_start() {
  LoginStart result;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return result;
  result.path = std::string(home) + "/.profile";
  std::string text;
  if (int e = read_file(result.path, text); e != 0 && e != DOS_FILE_NOT_FOUND) {
    result.error = e;
    return result;
  }
  std::string old = text;
  result.replaced = with_block(text);
  // The login file is the user's own: a link (a dotfile kept elsewhere) is
  // followed, and the file replaced whole, so a failed write cuts nothing.
  if (text != old) result.error = replace_file(result.path, text, true, Links::follow);
  return result;
}

}  // namespace bx::dos
