#include "command/batch_line.h"

#include <cctype>
#include <cstdlib>

#include "dos/command_line.h"
#include "dos/search_path.h"
#include "platform/ascii_case.h"

namespace bx::dos {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool is_operator(char c) {
  return c == '|' || c == '<' || c == '>';
}

// Reads a redirection target starting at i (blanks skipped): a word that ends
// at a blank or an operator, with quoted parts kept together and unquoted.
std::string read_target(std::string_view line, size_t& i) {
  while (i < line.size() && is_blank(line[i])) ++i;
  return quoted_word(line, i,
                     [](char c, const std::string&) { return is_blank(c) || is_operator(c); });
}

}  // namespace

std::string environment_value(const std::string& name) {
  std::string upper = ascii_upper(name);
  // PATH as a batch file extends it; COMSPEC names this interpreter when
  // nothing else is set, as on DOS, where it was always set.
  if (upper == "PATH") return dos_search_path();
  const char* value = std::getenv(name.c_str());
  if (!value) value = std::getenv(upper.c_str());
  if (value) return value;
  if (upper == "COMSPEC") return "C:\\COMMAND.COM";
  return {};
}

bool is_separator(char c) {
  return is_blank(c) || c == ',' || c == ';' || c == '=';
}

std::string batch_word(std::string_view word) {
  std::string out;
  for (char c : quote_arg(word)) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

std::string_view trim_view(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string trim(std::string_view s) {
  return std::string(trim_view(s));
}

std::string separate_name(std::string_view text) {
  std::string out(text);
  size_t i = out.find_first_not_of(" \t");
  if (i == std::string::npos || out[i] == '"') return out;
  for (; i < out.size() && !is_blank(out[i]); ++i) {
    if (is_separator(out[i])) {
      out[i] = ' ';
      break;
    }
  }
  return out;
}

bool has_operator(std::string_view line) {
  for (char c : line)
    if (is_operator(c)) return true;
  return false;
}

bool is_for_line(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  return line.size() >= i + 3 && equal_nocase(line.substr(i, 3), "FOR") &&
         (line.size() == i + 3 || is_separator(line[i + 3]) || line[i + 3] == '%');
}

bool is_drive_line(std::string_view text) {
  return text.size() == 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]));
}

std::string expand_percent(std::string_view line, const std::vector<std::string>& words) {
  std::string out;
  out.reserve(line.size() + 16);
  for (size_t i = 0; i < line.size();) {
    if (line[i] != '%' || i + 1 >= line.size()) {
      size_t next = line.find('%', i + 1);
      if (next == std::string_view::npos) next = line.size();
      out.append(line.substr(i, next - i));
      i = next;
      continue;
    }
    char next = line[i + 1];
    if (next == '%') {
      out += '%';
      i += 2;
    } else if (next >= '0' && next <= '9') {
      size_t n = static_cast<size_t>(next - '0');
      if (n < words.size()) out += words[n];
      i += 2;
    } else {
      // %NAME%: any characters up to the next percent sign, as DOS takes
      // them; without one the percent sign stays as it is.
      size_t end = line.find('%', i + 1);
      if (end == std::string_view::npos) {
        out += line[i++];
        continue;
      }
      std::string name(line.substr(i + 1, end - i - 1));
      out += environment_value(name);
      i = end + 1;
    }
  }
  return out;
}

std::optional<std::vector<Segment>> parse_pipeline(std::string_view line) {
  std::vector<Segment> out(1);
  if (!has_operator(line)) {
    out.front().text = std::string(line);
    return out;
  }
  bool quoted = false;
  for (size_t i = 0; i < line.size();) {
    char c = line[i];
    Segment& seg = out.back();
    if (c == '"') quoted = !quoted;
    if (quoted || !is_operator(c)) {
      seg.text += c;
      ++i;
      continue;
    }
    if (c == '|') {
      out.emplace_back();
      ++i;
      continue;
    }
    bool append = c == '>' && i + 1 < line.size() && line[i + 1] == '>';
    i += append ? 2 : 1;
    std::string target = read_target(line, i);
    if (target.empty()) return std::nullopt;
    if (c == '<') {
      seg.in = target;
    } else {
      seg.out = target;
      seg.append = append;
    }
  }
  if (out.size() > 1)
    for (const auto& seg : out)
      if (trim(seg.text).empty()) return std::nullopt;
  return out;
}

std::vector<std::string> raw_words(std::string_view text) {
  std::vector<std::string> out;
  std::string word;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && is_separator(c)) {
      if (any) out.push_back(std::move(word));
      word.clear();
      any = false;
      continue;
    }
    word += c;
    any = true;
  }
  if (any) out.push_back(std::move(word));
  return out;
}

CommandWord command_word(std::string_view text) {
  size_t start = 0;
  while (start < text.size() && is_blank(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !is_separator(text[end]) && text[end] != '"' &&
         !is_operator(text[end]))
    ++end;
  std::string word(text.substr(start, end - start));
  for (char& c : word) c = ascii_upper_char(c);
  // ECHO. and CD\ or CD.. need no blank after the command.
  struct Prefix {
    const char* name;
    const char* stops;
  };
  for (Prefix p : {Prefix{"ECHO", "./:[]+"}, Prefix{"CHDIR", "\\./"}, Prefix{"CD", "\\./"},
                   Prefix{"DIR", "/"}, Prefix{"MD", "\\"}, Prefix{"RD", "\\"}}) {
    std::string_view name = p.name;
    if (word.size() > name.size() && word.compare(0, name.size(), name) == 0 &&
        std::string_view(p.stops).find(word[name.size()]) != std::string_view::npos)
      return {std::string(name), text.substr(start + name.size())};
  }
  return {word, text.substr(end)};
}

}  // namespace bx::dos
