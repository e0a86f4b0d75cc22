#pragma once
// Text of the text editor: hard lines that keep their own line ends, and
// the word wrap that cuts a line into display lines. The wrap lives only on
// the screen; the text never holds a break that the user did not type.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

enum class Eol : uint8_t { kNone, kLf, kCrLf };

struct MemoLine {
  std::string text;
  Eol eol = Eol::kNone;
};

struct MemoText {
  // At least one line; only the last has no line end.
  std::vector<MemoLine> lines;
  // The line end of new breaks: the text's first one, CR LF for a text
  // without any.
  Eol style = Eol::kCrLf;

  static MemoText parse(std::string_view text);
  std::string join() const;
};

// Visual width of text[from, to) starting at column 0, tabs advancing to
// the next multiple of tab.
int visual_width(std::string_view text, int from, int to, int tab);

// Where the display lines of one hard line start (the first at 0). A line
// breaks after the last blank that fits into width columns; blanks at a
// break stay on the line they end; a word wider than the line is cut.
std::vector<int> wrap_line(std::string_view text, int width, int tab);

// Number of display lines of a text formatted at line_length (a line end at
// the very end starts no further line).
int MLCOUNT(std::string_view text, int line_length = 79, int tab = 4, bool wrap = true);
// Display line n (from 1) of the formatted text, tabs expanded, padded with
// blanks to line_length; blanks when there is no such line.
std::string MEMOLINE(std::string_view text, int line_length = 79, int n = 1, int tab = 4,
                     bool wrap = true);

}  // namespace bx
