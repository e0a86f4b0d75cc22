#pragma once
// The shell every executable of the system runs its work in: --help and
// --version, the drive map, the real terminal with its signal handling, and
// the exit status. Whatever happens, the terminal is given back in its
// normal state before the program ends.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

struct AppInfo {
  std::string_view name;     // the program's name in messages ("braxolin")
  std::string_view help;     // printed for --help
  std::string_view version;  // printed for --version
};

using AppBody = std::function<void(const std::vector<std::string>& args)>;

// Runs body with the command-line arguments after the program name, and
// returns the exit status: ERRORLEVEL when the body returns, the code of a
// ProgramExit, 1 when the working directory lies outside every drive (the
// terminal untouched) or an error reached no handler (its message goes to
// standard error once the terminal is given back). "--help" or "--version"
// as the first argument prints the text and returns 0. A terminating signal
// that ended the program in order ends it as that signal once the terminal
// is back.
int run_app(int argc, char** argv, const AppInfo& info, const AppBody& body);

}  // namespace bx
