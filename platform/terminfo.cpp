#include "platform/terminfo.h"

#include <curses.h>
#include <term.h>

namespace bx {
namespace {

std::string string_cap(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return s;
}

}  // namespace

TermInfo read_terminfo(const std::string& term, int fd) {
  TermInfo info;
  int err = 0;
  if (term.empty() || setupterm(term.c_str(), fd, &err) != OK) return info;
  info.known = true;
  info.colours = tigetnum("colors");
  info.mouse_key = !string_cap("kmous").empty();
  info.leave_fullscreen = string_cap("sgr0") + string_cap("cnorm") + string_cap("rmcup");
  info.erase_all = string_cap("clear");
  del_curterm(cur_term);
  return info;
}

}  // namespace bx
