#pragma once
#include "runtime/datetime.h"

namespace bx {

// Key wait of the main screen: keeps the clock and calendar up to date,
// handles the calendar keys and starts the screen blanker after the idle
// time; returns the first other key.
int CLOCK();
// Draws the calendar: 0 the current month with today marked, 18/3/31/30
// move the month shown. Returns today's date.
Date CALENDER(int key);

}  // namespace bx
