#include "platform/terminfo.h"

#include <curses.h>
#include <term.h>

namespace bx {
namespace {

std::string without_padding(std::string s) {
  for (size_t at = s.find("$<"); at != std::string::npos; at = s.find("$<", at)) {
    size_t end = s.find('>', at);
    if (end == std::string::npos) break;
    s.erase(at, end + 1 - at);
  }
  return s;
}

std::string string_cap(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return {};
  return without_padding(s);
}

bool flag_cap(const char* name) {
  return tigetflag(name) > 0;
}

}  // namespace

TermInfo read_terminfo(const std::string& term, int fd) {
  TermInfo info;
  if (term.empty()) return info;
  TERMINAL* former = cur_term;
  int err = 0;
  if (setupterm(term.c_str(), fd, &err) != OK) {
    set_curterm(former);
    return info;
  }
  info.known = true;
  info.colours = tigetnum("colors");
  info.size_rows = tigetnum("lines");
  info.size_cols = tigetnum("cols");
  info.mouse_key = !string_cap("kmous").empty();
  info.leave_fullscreen = string_cap("sgr0") + string_cap("cnorm") + string_cap("rmcup");
  info.erase_all = string_cap("clear");
  info.enter_ca = string_cap("smcup");
  info.exit_ca = string_cap("rmcup");
  info.scroll_region = string_cap("csr");
  info.insert_off = string_cap("rmir");
  info.keypad_off = string_cap("rmkx");
  info.hide_cursor = string_cap("civis");
  info.normal_cursor = string_cap("cnorm");
  info.visible_cursor = string_cap("cvvis");
  info.move_cursor = string_cap("cup");
  info.move_right = string_cap("cuf");
  info.cursor_left1 = string_cap("cub1");
  info.move_column = string_cap("hpa");
  info.erase_eol = string_cap("el");
  info.erase_count = string_cap("ech");
  info.attrs_off = string_cap("sgr0");
  info.bold = string_cap("bold");
  info.dim = string_cap("dim");
  info.reverse = string_cap("rev");
  info.blink = string_cap("blink");
  info.set_fg = string_cap("setaf");
  info.set_bg = string_cap("setab");
  info.back_colour_erase = flag_cap("bce");
  info.auto_margins = flag_cap("am");
  info.newline_glitch = flag_cap("xenl");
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

std::string fill_cap(const std::string& cap, int p1, int p2) {
  if (cap.empty()) return {};
  const char* s = tiparm(cap.c_str(), p1, p2);
  return s == nullptr ? std::string() : std::string(s);
}

}  // namespace bx
