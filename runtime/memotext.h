#pragma once
// Text of the text editor: hard lines that keep their own line ends, and
// the word wrap that cuts a line into display lines. The wrap lives only on
// the screen; the text never holds a break that the user did not type.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

enum class Eol : uint8_t { kNone, kLf, kCrLf };

// The text is held as the one string it came in, each hard line a slice
// of it, until a line is changed: only then does that line get a string of
// its own. A large file thus takes little more memory than its bytes.
class MemoText {
 public:
  // The line end of new breaks: the text's first one, CR LF for a text
  // without any.
  Eol style = Eol::kCrLf;
  // The lines hold UTF-8, each character one column on the screen, rather
  // than CP437 bytes.
  bool utf8 = false;

  // The text taken over, its lines slices of it.
  static MemoText parse(std::string&& text);
  // The same over a text that the caller keeps, unchanged, for as long as
  // the MemoText lives: nothing is copied.
  static MemoText over(std::string_view text);
  std::string join() const;
  // Hands the text to put in pieces, in order, without a whole copy.
  void write(const std::function<void(std::string_view)>& put) const;

  // At least one line; only the last has no line end.
  size_t count() const { return lines_.size(); }
  std::string_view line(size_t i) const {
    const Slot& s = lines_[i];
    return s.own ? std::string_view(owned_[s.at]) : base().substr(s.at, s.size);
  }
  Eol eol(size_t i) const { return lines_[i].eol; }
  void set_eol(size_t i, Eol e) { lines_[i].eol = e; }
  // The line to change; the reference holds until the line is erased.
  std::string& edit(size_t i);
  void insert(size_t i, std::string text, Eol e);
  void erase(size_t i);

 private:
  // 16 bytes a line: the slice of base_, or (own) the index in owned_.
  struct Slot {
    uint64_t at = 0;
    uint32_t size = 0;
    Eol eol = Eol::kNone;
    bool own = false;
  };
  size_t own_string(std::string text);
  static MemoText lines_of(MemoText t);
  std::string_view base() const { return outside_ ? *outside_ : std::string_view(base_); }

  std::string base_;
  std::optional<std::string_view> outside_;  // the caller's text, for over()
  std::vector<Slot> lines_;
  // Strings of the changed lines; a deque keeps them in place as it grows.
  std::deque<std::string> owned_;
  std::vector<size_t> free_;  // entries of owned_ no line uses
};

// Where the character after the one at byte i starts, and where the one
// before it starts: one byte away in CP437 text, a whole character away
// in UTF-8.
size_t next_char(std::string_view text, size_t i, bool utf8);
size_t prev_char(std::string_view text, size_t i, bool utf8);

// Visual width of text[from, to) starting at column 0, tabs advancing to
// the next multiple of tab.
int visual_width(std::string_view text, int from, int to, int tab, bool utf8 = false);

// Where the display lines of one hard line start (the first at 0). A line
// breaks after the last blank that fits into width columns; blanks at a
// break stay on the line they end; a word wider than the line is cut.
std::vector<int> wrap_line(std::string_view text, int width, int tab, bool utf8 = false);

// Number of display lines of a text formatted at line_length (a line end at
// the very end starts no further line).
int MLCOUNT(std::string_view text, int line_length = 79, int tab = 4, bool wrap = true);
// Display line n (from 1) of the formatted text, tabs expanded, padded with
// blanks to line_length; blanks when there is no such line.
std::string MEMOLINE(std::string_view text, int line_length = 79, int n = 1, int tab = 4,
                     bool wrap = true);

}  // namespace bx
