#include "maint/maint.h"

namespace bx {

// Placeholder until menu maintenance lands.
void MAINT(int, bool) {}

}  // namespace bx
