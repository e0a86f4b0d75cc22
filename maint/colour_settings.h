#pragma once
// The 14 colour settings in the colour chart's order (also the order of
// their lines in BRAXOLIN.CFG), and the 16 colour codes the chart steps
// through.
#include <array>
#include <string>

#include "core/shared.h"

namespace bx {

struct ColourSetting {
  const char* key;          // the setting's key in BRAXOLIN.CFG
  const char* description;  // shown by the colour chart, 34 characters
  int range;                // 8 for backgrounds (no bright ones), else 16
  std::string Shared::*member;
};

extern const std::array<ColourSetting, 14> COLOUR_SETTINGS;
// "N", "B", "G", "W", "R", "BG", "RB", "GR", then the same with "+".
extern const std::array<const char*, 16> COLOUR_CODES;

// Where a setting's value stands among the codes (1 to range). A value
// spelled otherwise than the codes ("w+", "GB", "14") stands where the code
// of the same colour stands; a bright colour in a background setting, which
// the chart does not offer, stands at its dark form; anything else the
// screen shows as black, and so stands at "N".
int colour_position(const std::string& value, int range);

// The setting's internal default for a colour (vd) or monochrome display.
std::string colour_default(const ColourSetting& s, bool vd);

}  // namespace bx
