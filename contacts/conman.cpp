#include "contacts/conman.h"

namespace bx {

// Placeholder until the contact manager lands.
void CONMAN() {}

}  // namespace bx
