#pragma once
// A count with its noun as the reports say it: "1 contact", "2 contacts".
#include <string>
#include <string_view>

namespace bx {

inline std::string counted(long n, std::string_view noun) {
  return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

}  // namespace bx
