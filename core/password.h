#pragma once
// The stored form of entry passwords (made by CODE, core/dialogs.h).
#include <string_view>

namespace bx {

// Whether a stored password field holds something CODE cannot have made
// (for example a password another program wrote in clear text): such a
// field matches no typed password, and its entry needs a new one. CODE
// never makes 8 capital letters, which is what a password the entry
// editor accepts looks like in clear text.
bool PASS_DAMAGED(std::string_view stored);

}  // namespace bx
