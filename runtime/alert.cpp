#include "runtime/alert.h"

namespace bx {

// Placeholder until the alert box lands.
int ALERT(std::string_view, const std::vector<std::string>&) {
  return 1;
}

}  // namespace bx
