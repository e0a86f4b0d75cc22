#include "contacts/lab.h"

namespace bx {

// Placeholder until the label manager lands.
void LAB() {}

}  // namespace bx
