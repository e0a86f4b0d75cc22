#pragma once
// Program files of DOS on the host: which files are real DOS programs, and
// reading one without trusting its size.
#include <string>

namespace bx::engine {

// Whether a found program is a real DOS program: a ".COM" file, or an
// ".EXE" with the "MZ" header, without the host's execute permission.
bool is_dos_program(const std::string& host_path);
// Reads a program file whole (no program of real mode is larger than
// memory): 0, or the DOS code (2 not found, 5 denied, 8 too large).
int read_program_file(const std::string& host_path, std::string* out);

}  // namespace bx::engine
