#pragma once
// The commands of the file handler's buttons. file is the file the browser
// returned (a full DOS path), or "" when none was picked.
#include <string>
#include <vector>

#include "runtime/forms.h"

namespace bx::shell {

// "Run File" and "DOS Command" hand the program over to the command
// interpreter through BX_RUN.BAT and end the run; the next run comes back
// into the file handler.
void run_file(const std::string& file);
void dos_command();

void erase_file(const std::string& file);
void view_file(const std::string& file);
void edit_file(const std::string& file);
void copy_or_move(const std::string& file, bool move);
void print_file(const std::string& file);
void new_directory();

// Reads the fields placed on GETLIST with the cursor shown and the help
// context set, then clears the list.
ReadResult read_entry(int help);
// A waiting message box shown under a help context.
void message(const std::string& text, int help);
void message(const std::vector<std::string>& lines, int help);

}  // namespace bx::shell
