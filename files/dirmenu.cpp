#include "files/dirmenu.h"

namespace bx {

// Placeholder until the file picker lands: the field is typed into by hand.
bool DIRMENU() { return true; }

}  // namespace bx
