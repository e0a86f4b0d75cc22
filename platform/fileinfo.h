#pragma once
// Facts about single files that the file handler asks before it acts: what
// is a program, and when two names reach one file.
#include <string_view>

namespace bx::dos {

// Whether a DOS path names a program: a file whose name ends ".BAT", ".COM"
// or ".EXE" (any case), or one with the host's execute permission.
bool is_program(std::string_view dospath);
// Whether two DOS paths reach the same existing file, whatever their
// spelling (case, "." and "..", links).
bool same_file(std::string_view a, std::string_view b);
// Whether a DOS path names an existing folder.
bool is_folder(std::string_view dospath);

}  // namespace bx::dos
