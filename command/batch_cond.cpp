#include "command/batch_cond.h"

#include <cctype>

#include "command/batch_line.h"
#include "platform/ascii_case.h"

namespace bx::dos {
namespace {

std::string_view skip_separators(std::string_view s) {
  while (!s.empty() && is_separator(s.front())) s.remove_prefix(1);
  return s;
}

// Where the word at the start of s ends: at a separator outside quotes.
size_t word_end(std::string_view s) {
  bool quoted = false;
  size_t end = 0;
  for (; end < s.size(); ++end) {
    if (s[end] == '"') quoted = !quoted;
    if (!quoted && is_separator(s[end])) break;
  }
  return end;
}

// The next word and the text after it.
std::string_view take_word(std::string_view& s) {
  s = skip_separators(s);
  size_t end = word_end(s);
  std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

// The command after a test: what is left behind the separators.
std::string rest_command(std::string_view s) {
  return std::string(skip_separators(s));
}

// The keyword at the start of s (any case) followed by a separator; the
// line ending right after it is a syntax error (set in *bad).
bool keyword(std::string_view s, std::string_view word, bool* bad) {
  if (s.size() < word.size() || !equal_nocase(s.substr(0, word.size()), word)) return false;
  if (s.size() == word.size()) {
    *bad = true;
    return false;
  }
  return is_separator(s[word.size()]);
}

// s1==s2 as COMMAND compared them.
std::optional<IfLine> parse_compare(std::string_view s, IfLine line) {
  size_t end = 0;
  while (end < s.size() && !is_separator(s[end])) ++end;
  if (end == s.size()) return std::nullopt;
  line.left = std::string(s.substr(0, end));
  size_t eq = s.find('=', end);
  if (eq == std::string_view::npos || eq + 1 >= s.size() || s[eq + 1] != '=') return std::nullopt;
  std::string_view second = skip_separators(s.substr(eq + 2));
  if (second.empty()) return std::nullopt;
  size_t n = line.left.size();
  size_t same = 0;
  while (same < n && same < second.size() && second[same] == line.left[same]) ++same;
  size_t stop = same;  // where the comparison stopped
  if (stop == second.size()) return std::nullopt;
  bool match = same == n && is_separator(second[stop]);
  // An unequal s2 runs on to the next separator; the line ending first is
  // a syntax error.
  while (stop < second.size() && !is_separator(second[stop])) ++stop;
  if (stop == second.size()) return std::nullopt;
  line.right = std::string(second.substr(0, stop));
  line.equal = match;
  line.command = rest_command(second.substr(stop));
  return line;
}

}  // namespace

std::optional<IfLine> parse_if(std::string_view args) {
  IfLine line;
  std::string_view s = args;
  for (;;) {
    s = skip_separators(s);
    if (s.empty()) return std::nullopt;
    bool bad = false;
    if (keyword(s, "NOT", &bad)) {
      line.negate = !line.negate;
      s.remove_prefix(3);
      continue;
    }
    if (keyword(s, "ERRORLEVEL", &bad)) {
      line.kind = IfLine::Kind::kErrorlevel;
      s = skip_separators(s.substr(10));
      size_t end = 0;
      unsigned level = 0;
      for (; end < s.size() && !is_separator(s[end]); ++end)
        level = (level * 10 + static_cast<unsigned char>(s[end] - '0')) & 0xFF;
      if (end == s.size()) return std::nullopt;
      line.level = static_cast<int>(level);
      line.left = std::string(s.substr(0, end));
      line.command = rest_command(s.substr(end));
      return line;
    }
    if (keyword(s, "EXIST", &bad)) {
      line.kind = IfLine::Kind::kExist;
      s = skip_separators(s.substr(5));
      size_t end = word_end(s);
      if (end == 0 || end == s.size()) return std::nullopt;
      line.left = std::string(s.substr(0, end));
      line.command = rest_command(s.substr(end));
      return line;
    }
    if (bad) return std::nullopt;
    return parse_compare(s, line);
  }
}

std::optional<ForLine> parse_for(std::string_view args) {
  ForLine line;
  std::string_view s = args;
  std::string_view var = take_word(s);
  if (var.size() != 2 || var[0] != '%' || var[1] == '%') return std::nullopt;
  line.var = var[1];
  s = skip_separators(s);
  // "IN" may have its "(" right behind it.
  if (s.size() < 2 || !equal_nocase(s.substr(0, 2), "IN")) return std::nullopt;
  s.remove_prefix(2);
  if (!s.empty() && s.front() != '(' && !is_separator(s.front())) return std::nullopt;
  s = skip_separators(s);
  if (s.empty() || s.front() != '(') return std::nullopt;
  size_t close = s.find(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view set = s.substr(1, close - 1);
  s.remove_prefix(close + 1);
  while (!set.empty()) {
    std::string_view item = take_word(set);
    if (!item.empty()) line.items.emplace_back(item);
  }
  if (!equal_nocase(take_word(s), "DO")) return std::nullopt;
  line.command = rest_command(s);
  if (line.command.empty()) return std::nullopt;
  return line;
}

std::string substitute_for(std::string_view command, char var, std::string_view item) {
  std::string out;
  for (size_t i = 0; i < command.size(); ++i) {
    if (command[i] == '%' && i + 1 < command.size() && command[i + 1] == var) {
      out += item;
      ++i;
    } else {
      out += command[i];
    }
  }
  return out;
}

}  // namespace bx::dos
