#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bx {

// A centred alert: message lines separated by ";", a row of choices; the
// result is the number of the chosen one (from 1), or 0 for Esc.
int ALERT(std::string_view message, const std::vector<std::string>& choices = {"Ok"});

}  // namespace bx
