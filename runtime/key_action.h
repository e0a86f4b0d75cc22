#pragma once
// An action bound to a key (SETKEY) and what it is told of the wait it
// interrupts.
#include <functional>
#include <string>

namespace bx {

struct KeyCall {
  std::string proc;  // routine that was waiting
  int line = 0;
  std::string var;  // name of the variable being read, if any
};
using KeyAction = std::function<void(const KeyCall&)>;

}  // namespace bx
