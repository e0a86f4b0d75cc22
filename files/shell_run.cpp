// Run File and DOS Command: the program runs after this run has ended, from
// BX_RUN.BAT, which then starts the menu system again at the file handler.
#include "command/batch_line.h"
#include "core/batchfiles.h"
#include "core/dialogs.h"
#include "core/filelist.h"
#include "core/host_field.h"
#include "core/shared.h"
#include "dos/fileinfo.h"
#include "files/shell_commands.h"
#include "files/tree.h"
#include "native/sysinfo.h"
#include "runtime/forms.h"
#include "runtime/host_entry.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace bx::shell {
namespace {

// The category of the return line that brings the next run straight back
// into the file handler.
constexpr const char* kReturnCategory = "INTERNAL 02";

// Writes BX_RUN.BAT to run a command in a folder ("C:\DOS\") and come
// back, then ends the run. The output stays on the screen until a key is
// pressed, and the browser opens again where it was. When the batch file
// cannot be written nothing would run: the user is told and stays in the
// file handler.
void hand_over(const std::string& folder, const std::string& command) {
  std::string dir = folder.substr(2);
  if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  BatchLines run = {folder.substr(0, 2), "CD " + dos::batch_word(dir), "CALL " + command};
  BatchLines keep = KEEP_OUTPUT_LINES(false);
  run.insert(run.end(), keep.begin(), keep.end());
  run.push_back(std::string("SET ") + BROWSE_VARIABLE + "=" + dos::batch_word(browser_place()));
  if (!WRITE_BX_RUN(run, RETURN_LINES(kReturnCategory, G.CHOICE))) return;
  WRITEMEN();
  ALL_QUIT();
}

}  // namespace

void run_file(const std::string& file) {
  if (file.empty()) {
    message("No program selected!", 102);
    return;
  }
  if (!dos::is_program(file)) {
    message("Not an executable program!", 103);
    return;
  }
  size_t cut = file.rfind('\\');
  hand_over(file.substr(0, cut + 1), dos::batch_word(file.substr(cut + 1)));
}

void dos_command() {
  std::string& folder = OOPS_DIR();
  if (folder.empty()) folder = root_path(GET_DR()[0]);
  HostEntry entry;
  std::string command = host_field(entry);
  BOXER(std::vector<std::string>{"Enter DOS command line:                ", " "}, {}, {}, false);
  GETLIST.clear();
  CMD_GET(13, 19, command, "STEMP", "@S40", {},
          [&] { return host_field_fits(command, "command line"); });
  ReadResult r = read_entry(104);
  // The command line is the user's own: it goes into the batch file as
  // typed, as UTF-8 for a host program.
  std::string typed = entry.host(ALLTRIM(command));
  if (r.accepted && !typed.empty()) hand_over(folder, COMMAND_FOR_PROGRAM(folder, typed));
}

}  // namespace bx::shell
