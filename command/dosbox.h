#pragma once
// Real DOS programs on Linux: a ".COM" file, or an ".EXE" with the DOS "MZ"
// header, that has no host execute permission runs in DOSBox, with the
// mapped drives mounted under their own letters and the same current
// directory. DOSBox ends when the program ends.
#include <string>
#include <string_view>
#include <vector>

#include "dos/command_line.h"
#include "platform/child.h"

namespace bx::dos {

// Whether a found program is a real DOS program (see above).
bool is_dos_program(const std::string& host_path);

// The DOSBox configuration that runs the program once: [autoexec] mounts
// the drives, changes to the current drive and directory, runs the program
// with its command tail (the rest of the command line after its name, as
// typed: DOS paths stay DOS paths, "," ";" "=" stay as they are) and exits.
// nullopt, with the reason, when the run cannot be put into a configuration
// (a folder or a tail DOSBox cannot be given).
std::optional<std::string> dosbox_config(const std::string& host_path, std::string_view tail,
                                         std::string* why);

// Runs the program in DOSBox and waits for it. Returns 0 (DOSBox gives no
// exit status of the program), or -1 with the reason in *why: DOSBox is not
// installed ("a DOS program (install dosbox to run it)"), or could not be
// started.
int run_dos_program(const std::string& host_path, std::string_view tail, ChildFds fds,
                    std::string* why);

}  // namespace bx::dos
