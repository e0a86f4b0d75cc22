#pragma once
// A host failure in words. The system shows DOS error codes where DOS did,
// and a Linux user needs the host's own words next to them ("Permission
// denied (DOS Error 5)"): the code alone says nothing to them.
#include <string>

namespace bx {

// Remembers the errno value that dos_error() turned into a DOS code last.
void note_host_error(int err);

// The host's words for a failure that gave a DOS code: those of the errno
// value that gave it, when it was the last one seen, else those of the
// failure the code stands for most often. Always in English, as the rest of
// the screen is.
std::string error_words(int dos_code);

// The words with the code after them: "No space left on device (DOS Error
// 39)".
std::string error_text(int dos_code);

}  // namespace bx
