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

bool is_number(std::string_view s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The command after a condition: what is left, without the separators that
// come first; a condition with nothing after it is a syntax error.
std::optional<std::string> rest_command(std::string_view s) {
  s = skip_separators(s);
  if (s.empty()) return std::nullopt;
  return std::string(s);
}

// s1==s2: s1 runs up to "==" (a blank before it is allowed, as a written
// line often has one), s2 up to the next separator.
std::optional<IfLine> parse_compare(std::string_view s, IfLine line) {
  s = skip_separators(s);
  size_t eq = s.find("==");
  if (eq == std::string_view::npos) return std::nullopt;
  std::string_view left = s.substr(0, eq);
  while (!left.empty() && (left.back() == ' ' || left.back() == '\t')) left.remove_suffix(1);
  if (left.empty() || word_end(left) != left.size()) return std::nullopt;
  s.remove_prefix(eq + 2);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  std::string_view right = take_word(s);
  if (right.empty()) return std::nullopt;
  line.left = std::string(left);
  line.right = std::string(right);
  auto command = rest_command(s);
  if (!command) return std::nullopt;
  line.command = *command;
  return line;
}

}  // namespace

std::optional<IfLine> parse_if(std::string_view args) {
  IfLine line;
  std::string_view s = args;
  std::string_view before = s;
  std::string_view word = take_word(s);
  if (equal_nocase(word, "NOT")) {
    line.negate = true;
    before = s;
    word = take_word(s);
  }
  if (equal_nocase(word, "ERRORLEVEL") || equal_nocase(word, "EXIST")) {
    line.kind = equal_nocase(word, "EXIST") ? IfLine::Kind::kExist : IfLine::Kind::kErrorlevel;
    line.left = std::string(take_word(s));
    if (line.left.empty()) return std::nullopt;
    if (line.kind == IfLine::Kind::kErrorlevel && !is_number(line.left)) return std::nullopt;
    auto command = rest_command(s);
    if (!command) return std::nullopt;
    line.command = *command;
    return line;
  }
  return parse_compare(before, line);
}

std::optional<ForLine> parse_for(std::string_view args) {
  ForLine line;
  std::string_view s = args;
  std::string_view var = take_word(s);
  if (var.size() != 2 || var[0] != '%' || var[1] == '%') return std::nullopt;
  line.var = var[1];
  if (!equal_nocase(take_word(s), "IN")) return std::nullopt;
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
  auto command = rest_command(s);
  if (!command) return std::nullopt;
  line.command = *command;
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
