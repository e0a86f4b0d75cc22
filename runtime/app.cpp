#include "runtime/app.h"

#include <cstdio>
#include <exception>

#include "platform/drives.h"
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

}  // namespace

int run_app(int argc, char** argv, const AppInfo& info, const AppBody& body) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Only as the first argument: later ones belong to the program (a batch
  // file's parameters may well read "--help").
  if (!args.empty() && args[0] == "--help") {
    print_text(info.help, stdout);
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    print_text(info.version, stdout);
    return 0;
  }
  std::string error;
  if (!dos::init_drives_from_env(&error)) {
    print_text(std::string(info.name) + ": " + error, stderr);
    return 1;
  }

  tty::install_signal_handlers();
  rt_install(make_tty_terminal());
  int code = 0;
  std::string message;
  try {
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
  rt_install(nullptr);  // gives the terminal back
  std::fflush(stdout);
  release_errout();
  if (!message.empty()) print_text(std::string(info.name) + ": " + message, stderr);
  if (int sig = tty::exit_signal()) tty::die_of(sig);
  return code;
}

}  // namespace bx
