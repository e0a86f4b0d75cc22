#pragma once
// The diagnostics report ASSIST.BX of the developer menu: the start-up
// files, the system's folder and facts, MENU.BAT and the configuration, in
// one text a user can send to support.
#include <string>

namespace bx {

inline constexpr const char* ASSIST_FILE = "ASSIST.BX";

// The text of the report (CR LF line ends).
std::string ASSIST_TEXT();

}  // namespace bx
