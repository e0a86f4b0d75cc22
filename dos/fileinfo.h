#pragma once
// Facts about single files that the file handler asks before it acts: what
// is a program, and when two names reach one file.
#include <cstdint>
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
// The size in bytes of the file a DOS path names; -1 when there is none
// (or it is a folder).
int64_t file_size(std::string_view dospath);
// The largest file the built-in editor opens, which holds a file whole in
// memory: BRAXOLIN_EDIT_MAX in bytes, or with K, M or G after the number;
// 64 MB when it is unset or not such a number.
int64_t edit_limit();

}  // namespace bx::dos
