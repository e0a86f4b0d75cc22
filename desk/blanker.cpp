#include "desk/blanker.h"

namespace bx {

// Placeholder until the screen blanker lands.
void BLANKER(std::optional<std::string>, std::optional<std::string>, std::optional<std::string>) {}

}  // namespace bx
