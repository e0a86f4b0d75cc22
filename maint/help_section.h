#pragma once
// Sections of the help file BRAXOLIN.HLP: a section opens with the marker
// "-HLEVEL-" and its context number right-aligned in three characters, and
// runs to the marker of the next number. The text between is packed (see
// native/decrypt.h); the markers are plain.
#include <string>
#include <string_view>

namespace bx {

inline constexpr const char* HELP_FILE = "BRAXOLIN.HLP";

// The marker that opens the section of a context ("-HLEVEL-903").
std::string help_marker(int context);
// The display text of a context's section: cut from the file, trailing
// blanks removed, unpacked. A section whose next number has no marker ends
// at the next marker of any number, or at the end of the file. "" when the
// context has no marker or its section holds only blanks.
std::string help_section(std::string_view file, int context);

}  // namespace bx
