#pragma once
// Starting the menu at login, as the MENU line of AUTOEXEC.BAT did on DOS:
// a marked block at the end of the user's login file (~/.profile) runs
// `menu` in an interactive login shell at a terminal, once: the shells
// started from the menu inherit a variable that keeps them from starting
// it again. Removing the block undoes it.
#include <optional>
#include <string>

namespace bx::dos {

// The first line of the block, by which it is found.
inline constexpr const char* kLoginStartMark = "# >>> Braxolin: start the menu at login";

// Adds the block for the current drive map unless the file already holds
// it; the login file's path, or nothing when it could not be written.
std::optional<std::string> add_login_start();

}  // namespace bx::dos
