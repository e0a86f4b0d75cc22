#include "command/batch_reader.h"

#include <cctype>

namespace bx::dos {
namespace {

constexpr size_t kLabelLength = 8;

// What ends a label: the separators of a command line and the operators.
bool ends_label(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=' || c == '|' || c == '<' ||
         c == '>';
}

std::string label_name(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (ends_label(c) || out.size() == kLabelLength) break;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

std::optional<BatchLine> read_batch_line(std::string_view data) {
  if (data.empty()) return std::nullopt;
  BatchLine line;
  size_t nl = data.find('\n');
  line.consumed = nl == std::string_view::npos ? data.size() : nl + 1;
  std::string_view text = data.substr(0, nl == std::string_view::npos ? data.size() : nl);
  // Ctrl-Z marks the end of a DOS text file.
  if (size_t eof = text.find('\x1A'); eof != std::string_view::npos) {
    text = text.substr(0, eof);
    line.end_mark = true;
  }
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  line.text = std::string(text);
  return line;
}

std::optional<std::string> label_of(std::string_view line) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos || line[i] != ':') return std::nullopt;
  return label_name(line.substr(i + 1));
}

std::string goto_target(std::string_view arg) {
  size_t i = arg.find_first_not_of(" \t,;=");
  if (i == std::string_view::npos) return {};
  if (arg[i] == ':') ++i;
  return label_name(arg.substr(i));
}

std::optional<size_t> find_label(std::string_view data, std::string_view label) {
  size_t offset = 0;
  while (auto line = read_batch_line(data.substr(offset))) {
    offset += line->consumed;
    if (auto name = label_of(line->text); name && *name == label) return offset;
    if (line->end_mark) break;
  }
  return std::nullopt;
}

}  // namespace bx::dos
