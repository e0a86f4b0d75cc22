#pragma once
// Child programs run while the system stays loaded.
#include <string_view>

namespace bx {

// Runs a command line as a child program with the terminal handed over in
// its normal state, and the screen shown again afterwards. The command line
// follows the rules of a batch line (DOS lookup, DOS paths passed as host
// paths, each argument one argv element, never a host shell). An empty
// command line runs the user's shell ($SHELL, else /bin/sh). The memory and
// option arguments are accepted for their callers and have no effect here.
// A banner (CP437 lines separated by "\n") is printed on the plain terminal
// before the child starts, where the full screen is not visible. Returns
// the child's exit status, or -1 when it could not be started.
int OVERLAP(std::string_view cmdline = {}, int memory = 600, bool option = true,
            std::string_view banner = {});

}  // namespace bx

namespace bx {

// Whether the program a command line names can be found the way OVERLAP
// finds it (the current directory, then PATH; DOS extensions optional).
bool PROGRAM_FOUND(std::string_view name);

}  // namespace bx
