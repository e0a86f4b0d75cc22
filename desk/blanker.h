#pragma once
#include <optional>
#include <string>

namespace bx {

// The screen blanker: count of trails, message (empty: a built-in one at
// random) and seconds per step, all as texts.
void BLANKER(std::optional<std::string> count = std::nullopt,
             std::optional<std::string> message = std::nullopt,
             std::optional<std::string> step = std::nullopt);

}  // namespace bx
