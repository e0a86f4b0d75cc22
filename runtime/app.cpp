#include "runtime/app.h"

#include <cstdio>
#include <exception>

#include "dos/drives.h"
#include "platform/tty_signals.h"
#include "platform/tty_terminal.h"
#include "runtime/error.h"
#include "runtime/errout.h"
#include "runtime/rt_state.h"

namespace bx {
namespace {

void print_text(std::string_view text, FILE* to) {
  std::fwrite(text.data(), 1, text.size(), to);
  if (text.empty() || text.back() != '\n') std::fputc('\n', to);
  std::fflush(to);
}

// The usage lines: the help up to its first empty line.
std::string_view usage_of(std::string_view help) {
  size_t end = help.find("\n\n");
  return end == std::string_view::npos ? help : help.substr(0, end + 1);
}

}  // namespace

namespace {

int misused(const AppInfo& info, const std::string& why) {
  print_text(std::string(info.name) + ": " + why, stderr);
  print_text(
      std::string(usage_of(info.help)) + "Try '" + std::string(info.name) + " --help' for more.",
      stderr);
  return 2;
}

}  // namespace

std::optional<int> answer_options(const std::vector<std::string>& args, const AppInfo& info) {
  const AppOption* alone = nullptr;  // an option given that takes nothing
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    if (arg == "--" || arg.size() < 2 || arg[0] != '-') {
      if (alone != nullptr && arg != "--")
        return misused(info, std::string(alone->name) + " takes no argument: " + std::string(arg));
      break;
    }
    if (arg == "-h" || arg == "--help") {
      print_text(info.help, stdout);
      return 0;
    }
    if (arg == "--version") {
      print_text(info.version, stdout);
      return 0;
    }
    std::string_view name = arg.substr(0, arg.find('='));
    const AppOption* known = nullptr;
    for (const auto& o : info.options)
      if (o.name == name) known = &o;
    if (known == nullptr || (name.size() < arg.size() && !known->takes_value))
      return misused(info, "unknown option " + std::string(arg));
    if (!known->takes_value) {
      alone = known;
      continue;
    }
    bool inline_value = name.size() < arg.size();
    bool after = (!inline_value || known->takes_rest) && i + 1 < args.size();
    if (!after && !(inline_value && arg.size() > name.size() + 1))
      return misused(info, std::string(name) + " needs a value");
    if (known->takes_rest) break;  // the rest is its value, whatever it looks like
    if (!inline_value) ++i;
  }
  return std::nullopt;
}

std::optional<std::string> option_value(const std::vector<std::string>& args,
                                        const AppOption& option) {
  if (args.empty()) return std::nullopt;
  const std::string& first = args[0];
  std::string value;
  size_t rest = 1;
  if (first == option.name) {
    if (args.size() < 2) return std::nullopt;
    value = args[1];
    rest = 2;
  } else if (first.size() > option.name.size() && first.starts_with(option.name) &&
             first[option.name.size()] == '=') {
    value = first.substr(option.name.size() + 1);
  } else {
    return std::nullopt;
  }
  if (option.takes_rest)
    for (size_t i = rest; i < args.size(); ++i) value += (value.empty() ? "" : " ") + args[i];
  return value;
}

int run_app(int argc, char** argv, const AppInfo& info, const AppBody& body) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Before anything else: asking for help must change nothing.
  if (auto status = answer_options(args, info)) return *status;
  std::string error;
  if (!dos::init_drives_from_env(&error)) {
    print_text(std::string(info.name) + ": " + error, stderr);
    return 1;
  }

  tty::install_signal_handlers();
  int code = 0;
  std::string message;
  try {
    rt_install(make_tty_terminal());
    body(args);
    code = ERRORLEVEL();
  } catch (const ProgramExit& e) {
    code = e.code;
  } catch (const RtError& e) {
    message = "error " + std::string(e.what());
    code = 1;
  } catch (const std::exception& e) {
    message = e.what();
    code = 1;
  } catch (...) {
    message = "unexpected failure";
    code = 1;
  }
  rt_state().term.reset();  // gives the terminal back; held messages stay for release_errout
  std::fflush(stdout);
  release_errout();
  if (!message.empty()) {
    print_text(std::string(info.name) + ": " + message, stderr);
    if (info.on_failure) info.on_failure();
  }
  if (int sig = tty::exit_signal()) tty::die_of(sig);
  return code;
}

}  // namespace bx
