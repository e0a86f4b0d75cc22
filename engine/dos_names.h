#pragma once
// Names as DOS programs see them: 8.3 names in upper case and CP437, the
// device names that exist in every folder, the 11-character form of File
// Control Blocks and their "?" patterns. Host names that cannot be written
// as an 8.3 name (too long, a second dot, a character DOS does not allow
// or CP437 lacks) are not seen by DOS programs at all.
#include <optional>
#include <string>
#include <string_view>

namespace bx::engine {

enum class Device { kNone, kCon, kNul, kPrn, kAux, kClock };

// DOS's upper case of a CP437 character (the country table of code page 437).
char dos_upper(char c);
std::string dos_upper(std::string_view s);

// A path a program gave, as DOS reads it: every component cut to 8.3, in
// upper case; nullopt when it holds a character no DOS name may hold
// (control characters, and outside wildcards "*?" where allowed).
std::optional<std::string> dos_path(std::string_view path, bool wildcards = false);
// The device a path names (its last component's base name), if any.
Device device_of(std::string_view path);
// The host's name for a DOS name (CP437 to UTF-8).
std::string host_text(std::string_view cp437);
// The 8.3 name a host name (UTF-8) has for DOS programs.
std::optional<std::string> dos_name_of_host(std::string_view host_name);

// The 11-character FCB form ("NAME    EXT") of a name or pattern, "*"
// spread into "?".
std::string fcb_form(std::string_view name);
// "NAME.EXT" back from the FCB form (blanks dropped).
std::string from_fcb_form(std::string_view fcb11);
bool fcb_match(std::string_view pattern11, std::string_view name11);

}  // namespace bx::engine
