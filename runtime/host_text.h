#pragma once
// Text files of the host as the screen's CP437 text, and back. A file that
// is valid UTF-8 with at least one non-ASCII character is UTF-8 (and saved
// as UTF-8); any other file is CP437 and passes byte for byte. A character
// the screen cannot show stands in the text as a control byte the keyboard
// cannot type (a placeholder glyph on the screen), so that a load and a
// save give back every byte the user did not edit.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

struct HostText {
  bool utf8 = false;
  std::string text;  // CP437, as the editor and the viewer show it
  // What each stand-in byte (below 0x20) stands for; empty for none.
  std::array<std::string, 32> stands_for{};
  // More characters than free stand-ins: the last ones share this byte, in
  // the order they come (0 when none do).
  unsigned char shared = 0;
  std::vector<std::string> shared_chars;
};

// Whether bytes are UTF-8 with a non-ASCII character. With cut_end, a
// character cut off by the end of bytes (the first piece of a longer file)
// does not count against it.
bool is_utf8_text(std::string_view bytes, bool cut_end = false);

// The text of a file's bytes; a new file (no bytes yet) is UTF-8.
HostText text_from_host(std::string_view bytes, bool new_file);
// The same, taking the bytes over and converting them in their own room:
// a large file is in memory once.
HostText take_text_from_host(std::string&& bytes, bool new_file);

// The bytes to save for text edited from host.
std::string text_to_host(const HostText& host, std::string_view text);

// text_to_host for a text in pieces, given in order (the characters that
// share a stand-in come back in the order the pieces bring them).
class HostEncoder {
 public:
  explicit HostEncoder(const HostText& host) : host_(host) {}
  // The bytes of the next piece; valid until the next call.
  std::string_view add(std::string_view text);

 private:
  const HostText& host_;
  size_t next_shared_ = 0;
  std::string out_;
};

}  // namespace bx
