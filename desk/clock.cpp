#include "desk/clock.h"

#include "runtime/keyboard.h"

namespace bx {

// Placeholders until the clock and calendar land.
int CLOCK() {
  return INKEY(0);
}
Date CALENDER(int) {
  return DATE();
}

}  // namespace bx
