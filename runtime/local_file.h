#pragma once
// Whole-file reading and writing of the program's own files in the current
// directory (the error log). A write replaces a symbolic link in the file's
// place rather than writing through it. A name is matched without regard to
// case, an exact match first, as DOS names are; a new file gets the name as
// given. Also the files a user names on the command line, by their host
// path.
#include <optional>
#include <string>
#include <string_view>

namespace bx {

bool local_file_exists(std::string_view name);
// The whole content, or nothing when the file does not exist or cannot be
// read.
std::optional<std::string> read_local_file(std::string_view name);
// Replaces the file with the content through a temporary file and a rename,
// so that a failed write (a full disk) leaves the old file whole. False when
// the file could not be written.
bool write_local_file(std::string_view name, std::string_view content);

// A file named on the command line (a host path, relative to the working
// directory): 0 and its whole content, or the DOS error code.
int read_named_file(const std::string& path, std::string& content);
// Replaces it whole through a temporary file and a rename (a symbolic link
// in its place is followed: the file is the user's); 0 or the DOS error
// code.
int write_named_file(const std::string& path, std::string_view content);

}  // namespace bx
