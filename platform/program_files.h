#pragma once
// The program's own read-only files (the packed help text) outside the
// working directory: the data folder of the installation, then that folder
// seen from the running executable (an installation moved to another
// prefix), then the folder of the executable itself, so that a program
// started from its build folder finds the files built beside it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

// The folders searched, in order.
std::vector<std::string> program_file_dirs();
// The whole text of the first non-empty file of that name in those
// folders; "" when there is none.
std::string read_program_file(std::string_view name);
// Test seam: search these folders instead (nullopt: the usual ones again).
void set_program_file_dirs(std::optional<std::vector<std::string>> dirs);

}  // namespace bx
