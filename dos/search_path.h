#pragma once
// PATH the DOS way. The command interpreter keeps PATH in DOS form
// ("C:\DOS;C:\UTIL", ";" between the folders), as batch files read and
// extend it (SET PATH=%PATH%;C:\TOOLS), and maps it to host folders only
// when it searches for a command or starts a host program. A host folder
// that lies on no drive keeps its host form ("/usr/games") inside the DOS
// list, so that the list goes back to the host unchanged. A PATH that still
// holds the host form (":" between absolute folders, as a shell hands it
// over) is read as such, so every reader works on either form.
#include <string>
#include <string_view>
#include <vector>

namespace bx::dos {

// PATH in DOS form: each host folder on a drive as its DOS path, the
// others as they are; "" when PATH is unset.
std::string dos_search_path();
// Stores PATH in DOS form (unset when empty).
void set_dos_search_path(std::string_view dos);
// Turns a PATH in host form into the DOS form (the interpreter does so as
// it starts).
void hold_search_path_in_dos_form();
// The host folders PATH names now, in order: DOS entries mapped over the
// drive map (relative ones from the current folder), entries on an
// unmapped drive left out.
std::vector<std::string> search_dirs();
// The environment for a host program: this process's, with PATH as the
// host's ":" list of search_dirs().
std::vector<std::string> host_environment();

}  // namespace bx::dos
