#pragma once
#include <optional>
#include <string>

namespace bx {

// The screen blanker: count of trails, message (empty: a built-in one at
// random) and seconds per step, all as texts. Runs until a key, which it
// takes; the screen, colours and cursor are then as they were.
void BLANKER(std::optional<std::string> count = std::nullopt,
             std::optional<std::string> message = std::nullopt,
             std::optional<std::string> step = std::nullopt);

struct TrailPos {
  int row = 0;
  int col = 0;
  bool operator==(const TrailPos&) const = default;
};

// Where a trail's head goes next, from its newest position p and the one
// before, q: one cell on, diagonally, bouncing off the screen's edges.
TrailPos next_head(TrailPos p, TrailPos q);

}  // namespace bx
