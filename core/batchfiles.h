#pragma once
// The batch-file protocol: C:\MENU.BAT starts the system in its folder and
// then runs BX_RUN.BAT, which the system rewrites at every start and for
// every launch. Both are DOS files (CR LF line ends).
#include <string>
#include <string_view>
#include <vector>

namespace bx {

inline constexpr const char* MENU_BAT = "C:\\MENU.BAT";
inline constexpr const char* BX_RUN_BAT = "BX_RUN.BAT";
// What BX_RUN.BAT holds after a start: a run that launches nothing ends
// the chain with a cleared screen and this line.
inline constexpr const char* BX_RUN_START = "CLS\r\nECHO Type MENU to activate Braxolin\r\n\r\n";
// The lines of a batch file, without their CR LF.
using BatchLines = std::vector<std::string>;
// What BX_RUN.BAT holds after a run that failed: the reason, written to
// the terminal as the run ended, stays readable until a key is pressed. It
// is no longer than BX_RUN_START, so that on a full disk it can go over the
// start text in place.
inline constexpr const char* BX_RUN_FAILED = "PAUSE\r\nECHO Type MENU to activate Braxolin\r\n";
// Writes BX_RUN_FAILED quietly (a failing run has nothing left to report
// a failure to); on a full disk or under a file size limit over the former
// file in place, which otherwise would clear the reason away.
void WRITE_BX_RUN_FAILED();
// The lines of the "C> Prompt" entry: a second command interpreter, left
// with EXIT, then a key before the menu comes back.
inline const BatchLines DOS_PROMPT_LINES = {"C:", "ECHO Type EXIT to return to Braxolin", "",
                                            "COMMAND", "PAUSE"};

// Writes C:\MENU.BAT for the current drive and folder; when it cannot be
// written, the waiting box "Unable to execute!".
void WRITEMEN();
// Writes BX_RUN.BAT for a launch: the lines that run something, then the
// return lines (made anew at every start and launch, so without waiting for
// the disk). When it cannot be written, a waiting box says so and the
// result is false, so that the run goes on rather than ending on a chain
// that would launch nothing. A line holding a byte below space (a line
// break in a table another program edited, in a folder's name) is never
// written: it would end the line there and run the rest as a command of
// its own.
bool WRITE_BX_RUN(const BatchLines& run, const BatchLines& back);
// Writes the start text of BX_RUN.BAT. When that cannot be done (a full
// disk), the former BX_RUN.BAT, which holds the last launch, must not stay:
// it is emptied in place or removed, and a box says so, so that the chain
// ends rather than launching that program again.
void START_BX_RUN();
// Ends the run in order: mouse off, screen cleared in W/N, cursor home,
// tables closed, program ended.
[[noreturn]] void ALL_QUIT();

// The lines that end a BX_RUN.BAT: back to the system's drive, then MENU
// with the menu's key (blanks written as "^") and the button number, so
// that the next run starts on the same button.
BatchLines RETURN_LINES(std::string_view menu_key, int button);
// The lines that keep a program's output on the screen until a key is
// pressed, so that it can be read before the menu comes back: always, or
// only when the program ended with an exit status other than 0.
BatchLines KEEP_OUTPUT_LINES(bool only_on_failure);
// The lines that run a program entry: the drive and folder of exec when it
// names them, "CALL" with its file name and the command line as given, and
// "PAUSE" when asked for. Without the pause, the output stays on the
// screen when the program fails, and always when it only prints (one of
// the command interpreter's own commands, such as DATE or VER) or cannot
// be found.
BatchLines RUN_LINES(std::string_view exec, std::string_view cmdline, bool pause);

// A command line of host text (UTF-8) as the program exec is to get it: a
// real DOS program gets CP437 where CP437 has every character; a host
// program gets UTF-8.
std::string FOR_PROGRAM(std::string_view exec, std::string_view cmdline);
// The same for a command line typed at a DOS prompt in a folder
// ("C:\DOS"): its first word names the program.
std::string COMMAND_FOR_PROGRAM(std::string_view folder, std::string_view command);

}  // namespace bx
