#pragma once
#include <string>
#include <vector>

namespace bx {

// One page of the tutorial: a title and up to 14 lines of at most 66
// characters.
struct Slide {
  std::string title;
  std::vector<std::string> lines;
};

// The slides of the tutorial, in order.
const std::vector<Slide>& TUTORIAL_SLIDES();

// The tutorial slide show: PgDn, Enter, Right or the blank go on, PgUp or
// Left go back, Home and End go to the first and last slide, Esc ends; the
// last slide ends on the next key forward.
void TUTORIAL();

}  // namespace bx
