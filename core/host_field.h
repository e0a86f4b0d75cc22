#pragma once
// Entry fields for text bound for the host: a file or folder name, a path,
// a command line. Host names are long (up to 255 bytes on Linux), so such a
// field scrolls through its window. It has room for one character more than
// the longest text it takes: a text too long fills it and is refused with a
// message, never cut short without a word.
#include <string>
#include <string_view>

#include "runtime/host_entry.h"

namespace bx {

// The longest text such a field takes.
inline constexpr int kHostTextRoom = 255;

// The field's variable: a host text as the entry shows it, padded to the
// field's size.
std::string host_field(HostEntry& entry, std::string_view host_text = {});

// Whether the field's text fits; when it does not, a message says that the
// name (path, command line: what) is too long, and the answer is false.
bool host_field_fits(const std::string& value, std::string_view what);

}  // namespace bx
