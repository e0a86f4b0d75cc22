#pragma once
// Text typed for the host: a file or folder name, a command line, a text to
// search for. Such a field holds CP437 like every other; a character CP437
// lacks (typed at the terminal, or part of a host name put into the field)
// stands in it as a control byte, which the keyboard cannot type and the
// screen shows as a glyph, and the host gets the character back. A field of
// a CP437 table has no such room: there a character CP437 lacks is not
// taken.
//
// A dialog makes one HostEntry for its fields; while it lives, the form
// reader types the characters CP437 lacks through it.
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace bx {

class HostEntry {
 public:
  HostEntry();
  ~HostEntry();
  HostEntry(const HostEntry&) = delete;
  HostEntry& operator=(const HostEntry&) = delete;

  // A host text (UTF-8; a byte that is not stands for itself) as its field
  // shows it.
  std::string shown(std::string_view host);
  // A field's text for the host: UTF-8, with the characters the stand-ins
  // hold. A text still as shown() made it gives that host text back, byte
  // for byte.
  std::string host(std::string_view field) const;
  // The byte that stands for a character (its UTF-8 bytes, or one stray
  // byte); 0 when every stand-in is taken.
  char stand_in(std::string_view ch);

 private:
  std::array<std::string, 32> chars_{};
  std::map<std::string, std::string, std::less<>> shown_{};
  HostEntry* outer_ = nullptr;
};

// The byte the form reader types for a character CP437 lacks: a stand-in of
// the HostEntry that lives now, 0 when none does or it has none left.
char typed_stand_in(char32_t cp);
// Types a host text ahead into the field about to be edited (the file
// picker's choice), as the user would type it: while a HostEntry lives,
// character by character (what CP437 lacks as its own key); without one (a
// field of a table), byte for byte.
void type_host_text(std::string_view host);

}  // namespace bx
