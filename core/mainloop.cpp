#include "core/mainloop.h"

namespace bx {

// Placeholder until the main screen lands.
void MAIN_LOOP() {}

}  // namespace bx
