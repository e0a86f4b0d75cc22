#include "desk/errorsys.h"

#include <optional>
#include <vector>

#include "core/batchfiles.h"
#include "platform/error_words.h"
#include "platform/hostfile.h"
#include "runtime/alert.h"
#include "runtime/datetime.h"
#include "runtime/errout.h"
#include "runtime/local_file.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr const char* kLogName = "BRAXOLIN.ERR";
constexpr const char* kCrLf = "\r\n";

std::string message_line(const ErrorRecord& rec) {
  return (rec.severity > 1 ? "Error " : "Warning ") + error_text(rec);
}

// Appends a piece to the log; false when the log could not be written.
bool append_log(const std::string& text) {
  std::string content;
  if (local_file_exists(kLogName)) {
    std::optional<std::string> old = read_local_file(kLogName);
    // An existing log that cannot be read is left alone rather than
    // replaced by a shorter one.
    if (!old) return false;
    content = *old;
  } else {
    content = std::string("Please send this ERROR log file to the program author") + kCrLf +
              "along with a detailed description of what happened." + kCrLf;
  }
  content += kCrLf + text;
  return write_local_file(kLogName, content);
}

}  // namespace

void ERRORSYS() {
  ERRORBLOCK([](const ErrorRecord& rec) { return DEFERROR(rec); });
}

ErrorAnswer DEFERROR(const ErrorRecord& rec) {
  if (rec.gencode == EG_ZERODIV) return ErrorAnswer{0};
  if ((rec.gencode == EG_OPEN && rec.oscode == 32 && rec.can_default) ||
      (rec.gencode == EG_APPENDLOCK && rec.can_default)) {
    NETERR(true);
    return ErrorAnswer{0};
  }

  std::string line = message_line(rec);
  // A full disk is named in words before its number.
  std::string words = rec.oscode == DOS_DISK_FULL ? error_words(rec.oscode) : "";
  std::string logged = line;
  if (rec.oscode != 0)
    logged += (words.empty() ? " " : "  " + words + " ") + "(DOS Error " +
              std::to_string(rec.oscode) + ") ";
  std::vector<std::string> pieces{kCrLf + logged + kCrLf + "Crashed at " + TIME() + " on " +
                                  DTOC(DATE()) + kCrLf};
  for (int level = 0; !PROCNAME(level).empty(); ++level)
    pieces.push_back("Called from " + PROCNAME(level) + "(" + std::to_string(PROCLINE(level)) +
                     ")  ");
  // The log is written first, so that the alert can say where the details
  // really are: on a full disk or in a folder that cannot be written, they
  // go to the terminal once it is given back.
  bool logged_ok = true;
  for (const std::string& piece : pieces)
    if (!(logged_ok = append_log(piece))) break;

  std::string alert = logged_ok ? "An error has occured!; File BRAXOLIN.ERR contains details;;"
                                : "An error has occured!; File BRAXOLIN.ERR could not be written:; "
                                  "the details follow when the program ends;;";
  alert += line;
  // The host's words before the code, which alone says nothing on Linux.
  if (rec.oscode != 0) alert += ";" + error_text(rec.oscode);
  while (ALERT(alert, {"Quit"}) == 0) {
  }

  // The line ends with a new line too, so that the shell's prompt that
  // follows the program starts on a line of its own.
  if (logged_ok) {
    OUTERR(std::string(kCrLf) + "ERROR! See log file BRAXOLIN.ERR!" + kCrLf);
  } else {
    std::string details = std::string(kCrLf) + "ERROR! BRAXOLIN.ERR could not be written:";
    for (const std::string& piece : pieces) details += kCrLf + piece;
    OUTERR(details + kCrLf);
  }

  // The batch file that follows must not clear the line above away.
  WRITE_BX_RUN_FAILED();
  ERRORLEVEL(1);
  throw ProgramExit{1};
}

void MYERRSYS(const std::string& text) {
  append_log(text);
}

}  // namespace bx
