#pragma once
// Starting the menu at login, as the MENU line of AUTOEXEC.BAT did on DOS:
// a marked block at the end of the user's login file (~/.profile) runs
// `menu` in an interactive login shell at a terminal, once: the shells
// started from the menu inherit a variable that keeps them from starting
// it again. Removing the block undoes it.
#include <string>

namespace bx::dos {

// The first line of the block, by which it is found, and its last.
inline constexpr const char* kLoginStartMark = "# >>> Braxolin: start the menu at login";
inline constexpr const char* kLoginStartEnd = "# <<< Braxolin <<<";

struct LoginStart {
  std::string path;       // the login file (UTF-8), "" without a home folder
  int error = 0;          // 0, or the DOS code of the failed write
  bool replaced = false;  // a block of an earlier install was there
};

// Puts the block for the current drive map at the end of the login file,
// in place of the block an earlier install (or a trial run) left there,
// so that there is one, and it starts this installation. The rest of the
// file stays as it was; the change is made whole or not at all.
LoginStart add_login_start();

}  // namespace bx::dos
