#pragma once
// Reading a batch file the way COMMAND did: one line at a time from a byte
// offset, so that a file rewritten while it runs goes on from the same
// place, and labels found by scanning from the top.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace bx::dos {

struct BatchLine {
  std::string text;       // without its CR LF or LF
  size_t consumed = 0;    // bytes taken from the data, line end included
  bool end_mark = false;  // the line held Ctrl-Z: nothing after it is read
};
// The line at the start of data; nullopt when data is empty.
std::optional<BatchLine> read_batch_line(std::string_view data);

// A label line (":NAME", blanks before it allowed) and the label it names,
// in upper case and cut to the eight characters DOS compares.
std::optional<std::string> label_of(std::string_view line);
// The label a GOTO names ("END" or ":END"), compared the same way.
std::string goto_target(std::string_view arg);
// The offset just after the line holding the label, searched from the top;
// nullopt when no line holds it.
std::optional<size_t> find_label(std::string_view data, std::string_view label);

}  // namespace bx::dos
