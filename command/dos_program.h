#pragma once
// Real DOS programs started by the interpreter: the DOS engine runs them
// inside the terminal (engine/engine.h). What the engine does not run
// (graphics, DOS extenders) goes to DOSBox, in a window, when the host has
// a display; otherwise a message names the reason and DOSBox.
#include <string>
#include <string_view>

#include "platform/child.h"
#include "platform/console.h"
#include "platform/terminal.h"

namespace bx::dos {

// The command tail DOS gives a program: the text after its name, as typed
// (the leading blank included, trailing blanks not). The engine reads a
// tail typed in UTF-8 at the prompt as CP437 (engine::DosRun).
std::string command_tail(std::string_view command_text);

// Runs a DOS program found for a command with its command tail
// (command_tail() of the command as typed, redirections taken out). screen: the caller's own
// terminal, handed over meanwhile (see engine::DosRun::lent), or nullptr. Returns its errorlevel,
// or -1 when it did not run, with the message written to msg.
int run_dos_command(const std::string& name, const std::string& host_path, std::string_view tail,
                    ChildFds io, const Console& console, Terminal* screen, int msg);

}  // namespace bx::dos
