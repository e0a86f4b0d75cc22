#include "runtime/picture.h"

#include <cctype>

namespace bx {
namespace {

bool is_mask(char t) {
  switch (t) {
    case '9':
    case '#':
    case 'A':
    case 'N':
    case 'X':
    case '!':
    case 'L':
    case 'Y':
      return true;
    default:
      return false;
  }
}

bool is_letter(unsigned char c) {
  return std::isalpha(c) != 0;
}
bool is_digit(unsigned char c) {
  return c >= '0' && c <= '9';
}
char to_upper(char c) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

Picture Picture::parse(std::string_view picture) {
  Picture p;
  std::string_view rest = picture;
  if (!rest.empty() && rest.front() == '@') {
    // Functions run to the first blank; what follows the blank is the
    // template. "@!@S32" and "@K@!" name several functions.
    size_t blank = rest.find(' ');
    std::string_view funcs = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
    for (size_t i = 0; i < funcs.size(); ++i) {
      char f = to_upper(funcs[i]);
      if (f == '!') p.upper = true;
      if (f == 'A') p.alpha = true;
      if (f == 'K') p.clear_first = true;
      if (f == 'S') {
        int n = 0;
        while (i + 1 < funcs.size() && is_digit(funcs[i + 1])) n = n * 10 + (funcs[++i] - '0');
        p.scroll = n;
      }
    }
  }
  p.tmpl = std::string(rest);
  return p;
}

bool Picture::editable(int pos) const {
  return pos >= static_cast<int>(tmpl.size()) || is_mask(tmpl[pos]);
}

char Picture::accept(int pos, char c) const {
  unsigned char uc = static_cast<unsigned char>(c);
  if (!editable(pos)) return 0;
  if (alpha && !is_letter(uc)) return 0;
  if (upper) c = to_upper(c);
  if (pos >= static_cast<int>(tmpl.size())) return c;
  switch (tmpl[pos]) {
    case '9':
      return is_digit(uc) ? c : 0;
    case '#':
      return is_digit(uc) || c == ' ' || c == '+' || c == '-' ? c : 0;
    case 'A':
      return is_letter(uc) ? c : 0;
    case 'N':
      return is_letter(uc) || is_digit(uc) ? c : 0;
    case '!':
      return to_upper(c);
    case 'L': {
      char u = to_upper(c);
      return u == 'T' || u == 'F' || u == 'Y' || u == 'N' ? u : 0;
    }
    case 'Y': {
      char u = to_upper(c);
      return u == 'Y' || u == 'N' ? u : 0;
    }
    default:
      return c;  // 'X'
  }
}

int Picture::width(int var_len) const {
  int t = static_cast<int>(tmpl.size());
  return var_len > t ? var_len : t;
}

std::string Picture::buffer_of(std::string_view var) const {
  std::string buf(var);
  buf.resize(static_cast<size_t>(width(static_cast<int>(var.size()))), ' ');
  for (size_t i = 0; i < tmpl.size(); ++i)
    if (!is_mask(tmpl[i])) buf[i] = tmpl[i];
  return buf;
}

}  // namespace bx
