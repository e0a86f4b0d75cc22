#include "maint/help.h"

namespace bx {

// Placeholder until the help screens land.
void HELP() {}

}  // namespace bx
