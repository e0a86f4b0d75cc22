#include "files/shell.h"

namespace bx {

// Placeholder until the file handler lands.
void SHELL() {}

}  // namespace bx
