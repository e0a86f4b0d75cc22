#pragma once
// The shell every executable of the system runs its work in: --help and
// --version, the drive map, the real terminal with its signal handling, and
// the exit status. Whatever happens, the terminal is given back in its
// normal state before the program ends.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

// An option a program takes besides -h, --help and --version. One that
// takes nothing stands alone.
struct AppOption {
  std::string_view name;     // "--keytest"
  bool takes_value = false;  // the next argument (or "=value") belongs to it
  // With takes_value: every argument after it belongs to it, joined by
  // blanks ("--clear-password my stuff" names "my stuff").
  bool takes_rest = false;
};

struct AppInfo {
  std::string_view name;     // the program's name in messages ("braxolin")
  std::string_view help;     // printed for --help; its first lines are the usage
  std::string_view version;  // printed for --version
  std::vector<AppOption> options = {};
  // Called when the run ended on an error no handler settled (the terminal
  // could not be used, a host failure), after the terminal is given back
  // and the message written.
  std::function<void()> on_failure = {};
};

// Looks at the options that lead the arguments (words beginning with "-",
// up to the first other word or "--"): -h or --help prints the help and
// --version the version on standard output (status 0); an option the
// program does not take, one without the value it needs and a word after
// one that takes nothing print the reason and the usage on standard error
// (status 2). Nothing is returned when the program is to run; it then
// finds its own options among the arguments.
std::optional<int> answer_options(const std::vector<std::string>& args, const AppInfo& info);

// The value of the option the arguments start with ("--name VALUE" or
// "--name=VALUE"; for one that takes the rest, every word after it joined
// by blanks); nothing when they start with another.
std::optional<std::string> option_value(const std::vector<std::string>& args,
                                        const AppOption& option);

using AppBody = std::function<void(const std::vector<std::string>& args)>;

// Runs body with the command-line arguments after the program name, and
// returns the exit status: ERRORLEVEL when the body returns, the code of a
// ProgramExit, 1 when the working directory lies outside every drive (the
// terminal untouched) or an error reached no handler (its message goes to
// standard error once the terminal is given back). The leading options are
// answered first (answer_options), touching nothing. A terminating signal
// that ended the program in order ends it as that signal once the terminal
// is back.
int run_app(int argc, char** argv, const AppInfo& info, const AppBody& body);

}  // namespace bx
