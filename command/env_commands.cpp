// SET, PATH and PROMPT, over the process environment that programs
// inherit. PATH is shown and kept in DOS form (dos/search_path.h).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "command/batch_line.h"
#include "command/internal.h"
#include "dos/drives.h"
#include "dos/search_path.h"
#include "platform/ascii_case.h"

extern char** environ;

namespace bx::dos {
namespace {

// The argument text after the separator that follows the command word.
std::string_view argument_text(std::string_view args) {
  while (!args.empty() && (args.front() == ' ' || args.front() == '\t')) args.remove_prefix(1);
  while (!args.empty() && (args.back() == ' ' || args.back() == '\t')) args.remove_suffix(1);
  return args;
}

// PATH as the PATH command stores it: DOS folders in upper case, as DOS
// wrote them; host folders (starting with "/") as they are.
std::string upper_dos_items(std::string_view list) {
  std::string out;
  bool host = false;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i == 0 || list[i - 1] == ';') host = list[i] == '/';
    out += host ? list[i] : static_cast<char>(std::toupper(static_cast<unsigned char>(list[i])));
  }
  return out;
}

std::string two(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace

void cmd_set(const CommandIo& io, std::string_view args) {
  std::string_view text = argument_text(args);
  if (text.empty()) {
    for (char** e = environ; e && *e; ++e)
      io.line(std::strncmp(*e, "PATH=", 5) == 0 ? "PATH=" + dos_search_path() : *e);
    return;
  }
  size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) {
    io.message("Syntax error");
    return;
  }
  std::string name = ascii_upper(text.substr(0, eq));
  std::string value(args.substr(args.find('=') + 1));
  if (value.empty())
    unsetenv(name.c_str());
  else
    setenv(name.c_str(), value.c_str(), 1);
}

void cmd_path(const CommandIo& io, std::string_view args) {
  // "PATH=C:\DOS" as well as "PATH C:\DOS".
  while (!args.empty() && is_separator(args.front()) && args.front() != ';') args.remove_prefix(1);
  std::string_view text = argument_text(args);
  if (text.empty()) {
    std::string list = dos_search_path();
    io.line(list.empty() ? "No Path" : "PATH=" + list);
    return;
  }
  if (text == ";") {
    set_dos_search_path({});
    return;
  }
  set_dos_search_path(upper_dos_items(text));
}

void cmd_prompt(const CommandIo&, std::string_view args) {
  std::string_view text = argument_text(args);
  if (text.empty())
    unsetenv("PROMPT");
  else
    setenv("PROMPT", std::string(text).c_str(), 1);
}

std::string render_prompt() {
  const char* spec = std::getenv("PROMPT");
  std::string_view codes = spec && *spec ? spec : "$P$G";
  time_t t = time(nullptr);
  struct tm tm;
  localtime_r(&t, &tm);
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::string out;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] != '$' || i + 1 == codes.size()) {
      out += codes[i];
      continue;
    }
    switch (std::toupper(static_cast<unsigned char>(codes[++i]))) {
      case 'P':
        out += std::string(1, current_drive()) + ":\\" + current_dir();
        break;
      case 'N':
        out += current_drive();
        break;
      case 'G':
        out += '>';
        break;
      case 'L':
        out += '<';
        break;
      case 'B':
        out += '|';
        break;
      case 'Q':
        out += '=';
        break;
      case '$':
        out += '$';
        break;
      case '_':
        out += '\n';
        break;
      case 'E':
        out += '\x1B';
        break;
      case 'H':
        if (!out.empty()) out.pop_back();
        break;
      case 'V':
        out += "BXCMD Version " BX_VERSION;
        break;
      case 'D':
        out += std::string(kDays[tm.tm_wday % 7]) + " " + two(tm.tm_mon + 1) + "-" +
               two(tm.tm_mday) + "-" + std::to_string(tm.tm_year + 1900);
        break;
      case 'T':
        out += two(tm.tm_hour) + ":" + two(tm.tm_min) + ":" + two(tm.tm_sec) + ".00";
        break;
      default:
        break;  // DOS shows nothing for a code it does not know
    }
  }
  return out;
}

}  // namespace bx::dos
