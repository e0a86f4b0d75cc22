// SET, PATH and PROMPT, over the process environment that programs
// inherit. PATH holds host folders (":" between them); it is shown and set
// in DOS form where a folder lies on a mapped drive.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "command/internal.h"
#include "dos/drives.h"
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

std::string dos_path_list() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  std::string out;
  while (!rest.empty()) {
    size_t colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty()) continue;
    auto dos = to_dos(dir);
    if (!out.empty()) out += ';';
    out += dos ? *dos : dir;
  }
  return out;
}

std::string host_path_list(std::string_view dos) {
  std::string out;
  while (!dos.empty()) {
    size_t semi = dos.find(';');
    std::string dir(dos.substr(0, semi));
    dos = semi == std::string_view::npos ? std::string_view() : dos.substr(semi + 1);
    if (dir.empty()) continue;
    std::string host = dir;
    if (is_dos_drive_path(dir) || dir[0] == '\\')
      if (auto mapped = to_host(full_path(dir))) host = *mapped;
    if (!out.empty()) out += ':';
    out += host;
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
    for (char** e = environ; e && *e; ++e) io.line(*e);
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
  std::string_view text = argument_text(args);
  if (text.empty()) {
    std::string list = dos_path_list();
    io.line(list.empty() ? "No Path" : "PATH=" + list);
    return;
  }
  if (text == ";") {
    unsetenv("PATH");
    return;
  }
  setenv("PATH", host_path_list(text).c_str(), 1);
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
