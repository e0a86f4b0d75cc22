#include "maint/colour_settings.h"

#include <string_view>

#include "core/config.h"
#include "runtime/color.h"

namespace bx {

const std::array<ColourSetting, 14> COLOUR_SETTINGS = {{
    {"BACKGROUND", "BACKGROUND overall screen         ", 8, &Shared::BACKGROUND},
    {"BRFORELO", "FOREGROUND unselected File options", 16, &Shared::BRFORELO},
    {"BRBACKLO", "BACKGROUND unselected File options", 8, &Shared::BRBACKLO},
    {"BRFOREHI", "FOREGROUND selected File options  ", 16, &Shared::BRFOREHI},
    {"BRBACKHI", "BACKGROUND selected File options  ", 8, &Shared::BRBACKHI},
    {"MENUFORELO", "FOREGROUND unselected Menu options", 16, &Shared::MENUFORELO},
    {"MENUBACKLO", "BACKGROUND unselected Menu options", 8, &Shared::MENUBACKLO},
    {"MENUFOREHI", "FOREGROUND selected Menu options  ", 16, &Shared::MENUFOREHI},
    {"MENUBACKHI", "BACKGROUND selected Menu options  ", 8, &Shared::MENUBACKHI},
    {"MENUHOTLO", "HOTKEY unselected Menu options    ", 16, &Shared::MENUHOTLO},
    {"MENUHOTHI", "HOTKEY selected Menu options      ", 16, &Shared::MENUHOTHI},
    {"POPBOXFORE", "FOREGROUND Pop Up display boxes   ", 16, &Shared::POPBOXFORE},
    {"POPBOXBACK", "BACKGROUND Pop Up display boxes   ", 8, &Shared::POPBOXBACK},
    {"CLOCKFORE", "FOREGROUND Clock Display          ", 16, &Shared::CLOCKFORE},
}};

const std::array<const char*, 16> COLOUR_CODES = {
    "N", "B", "G", "W", "R", "BG", "RB", "GR", "N+", "B+", "G+", "W+", "R+", "BG+", "RB+", "GR+"};

int colour_position(const std::string& value, int range) {
  for (int i = 0; i < range; ++i)
    if (value == COLOUR_CODES[i]) return i + 1;
  // The foreground the runtime draws for the value.
  int shown = color_pair_attr(value + "/N") & (range > 8 ? 0x0F : 0x07);
  for (int i = 0; i < range; ++i)
    if ((color_pair_attr(std::string(COLOUR_CODES[i]) + "/N") & 0x0F) == shown) return i + 1;
  return 1;
}

std::string colour_default(const ColourSetting& s, bool vd) {
  // One table of defaults for the whole system: the configuration reader's.
  for (const CfgKey& k : CFG_KEYS)
    if (std::string_view(k.key) == s.key) return vd ? k.colour : k.mono;
  return {};
}

}  // namespace bx
