#include "runtime/process.h"

namespace bx {

// Placeholder until the program executor lands.
int OVERLAP(std::string_view, int, bool) {
  return -1;
}

}  // namespace bx
