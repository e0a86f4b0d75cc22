#include "core/braxolin.h"

namespace bx {

// Placeholder until the start-up lands.
void BRAXOLIN(const std::vector<std::string>&) {}

}  // namespace bx
