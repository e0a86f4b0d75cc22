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
  if (term.empty()) return info;
  TERMINAL* former = cur_term;
  int err = 0;
  if (setupterm(term.c_str(), fd, &err) == OK) {
    info.known = true;
    info.colours = tigetnum("colors");
    info.mouse_key = !string_cap("kmous").empty();
    info.leave_fullscreen = string_cap("sgr0") + string_cap("cnorm") + string_cap("rmcup");
    info.show_cursor = string_cap("cnorm");
    info.keypad_off = string_cap("rmkx");
    info.erase_all = string_cap("clear");
  }
  TERMINAL* read = set_curterm(former);
  if (read != former) del_curterm(read);
  return info;
}

bool xterm_like(std::string_view term) {
  for (std::string_view p :
       {"xterm", "screen", "tmux", "rxvt", "alacritty", "kitty", "foot", "st-", "vte", "gnome",
        "konsole", "putty", "wezterm", "mintty", "iterm", "contour"})
    if (term.substr(0, p.size()) == p) return true;
  return term == "st";
}

}  // namespace bx
