#pragma once
// The batch-file protocol: C:\MENU.BAT starts the system in its folder and
// then runs BX_RUN.BAT, which the system rewrites at every start and for
// every launch. Both are DOS files (CR LF line ends).
#include <string>
#include <string_view>

namespace bx {

inline constexpr const char* MENU_BAT = "C:\\MENU.BAT";
inline constexpr const char* BX_RUN_BAT = "BX_RUN.BAT";
// What BX_RUN.BAT holds after a start: a run that launches nothing ends
// the chain with a cleared screen and this line.
inline constexpr const char* BX_RUN_START = "CLS\r\nECHO Type MENU to activate Braxolin\r\n\r\n";

// Writes C:\MENU.BAT for the current drive and folder; when it cannot be
// written, the waiting box "Unable to execute!".
void WRITEMEN();
// Ends the run in order: mouse off, screen cleared in W/N, cursor home,
// tables closed, program ended.
[[noreturn]] void ALL_QUIT();

}  // namespace bx
