#pragma once
// Removing a forgotten password from the command line. A password is kept
// only as a hash, so nobody can read it back; and nobody at the menu can
// take it away without knowing it. Whoever can run programs in Braxolin's
// directory can: they are asked to confirm at the terminal for each entry
// of that name that has a password.
#include <iosfwd>
#include <string>

namespace bx {

// Works on BRAXOLIN.DEF in the current directory while no menu runs there;
// questions and the outcome go to out, the answers ("y" confirms) come from
// in, and what went wrong goes to err. Returns the exit status: 0 when it
// ran (whatever was answered), 1 when there is no such protected entry or
// the table cannot be used.
int CLEAR_PASSWORD(const std::string& name, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace bx
