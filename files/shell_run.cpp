// Run File and DOS Command: the program runs after this run has ended, from
// BX_RUN.BAT, which then starts the menu system again at the file handler.
#include "command/batch_line.h"
#include "core/batchfiles.h"
#include "core/dialogs.h"
#include "core/filelist.h"
#include "core/shared.h"
#include "dos/fileinfo.h"
#include "files/shell_commands.h"
#include "files/tree.h"
#include "native/sysinfo.h"
#include "runtime/forms.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace bx::shell {
namespace {

// The category of the return line that brings the next run straight back
// into the file handler.
constexpr const char* kReturnCategory = "INTERNAL 02";

// Writes BX_RUN.BAT to run a command in a folder ("C:\DOS\") and come
// back, then ends the run. When the batch file cannot be written nothing
// would run: the user is told and stays in the file handler.
void hand_over(const std::string& folder, const std::string& command) {
  std::string dir = folder.substr(2);
  if (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
  if (!WRITE_BX_RUN({folder.substr(0, 2), "CD " + dos::batch_word(dir), "CALL " + command},
                    RETURN_LINES(kReturnCategory, G.CHOICE)))
    return;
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
  std::string command = SPACE(128);
  std::string& folder = OOPS_DIR();
  if (folder.empty()) folder = root_path(GET_DR()[0]);
  BOXER(std::vector<std::string>{"Enter DOS command line:                ", " "}, {}, {}, false);
  GETLIST.clear();
  CMD_GET(13, 19, command, "STEMP", "@S40");
  ReadResult r = read_entry(104);
  command = ALLTRIM(command);
  // The command line is the user's own: it goes into the batch file as typed.
  if (r.accepted && !command.empty()) hand_over(folder, command);
}

}  // namespace bx::shell
