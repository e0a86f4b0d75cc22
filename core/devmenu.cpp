#include "core/prompt.h"

namespace bx {

// Placeholder until the developer menu lands.
void developer_menu() {}

}  // namespace bx
