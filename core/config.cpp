#include "core/config.h"

#include <algorithm>

#include "core/shared.h"
#include "dos/files.h"
#include "native/sysinfo.h"
#include "platform/hostfile.h"
#include "runtime/strings.h"

namespace bx {

const std::array<CfgKey, 26> CFG_KEYS = {{
    {"LASTDRIVE", 1, "", ""},     {"DCLICK", 1, "Y", "Y"},      {"BLANKTIME", 3, "5", "5"},
    {"BLANKMESS", 128, "", ""},   {"PORT", 1, "0", "0"},        {"MODEMINIT", 10, "ATM1", "ATM1"},
    {"PHONE", 12, "", ""},        {"CLOCKSIZE", 1, "L", "L"},   {"TXTED", 128, "", ""},
    {"TXTVIEW", 128, "", ""},     {"GIFVIEW", 128, "", ""},     {"ZIPVIEW", 128, "", ""},
    {"BACKGROUND", 4, "B", "N"},  {"BRFORELO", 4, "W+", "N"},   {"BRBACKLO", 4, "BG", "W"},
    {"BRFOREHI", 4, "GR+", "W"},  {"BRBACKHI", 4, "GR", "N"},   {"MENUFORELO", 4, "GR", "N"},
    {"MENUBACKLO", 4, "W", "W"},  {"MENUFOREHI", 4, "N", "W"},  {"MENUBACKHI", 4, "G", "N"},
    {"MENUHOTLO", 4, "BG+", "N"}, {"MENUHOTHI", 4, "GR+", "W"}, {"POPBOXFORE", 4, "W+", "N"},
    {"POPBOXBACK", 4, "BG", "W"}, {"CLOCKFORE", 4, "G+", "W"},
}};

namespace {

// The setting in G that a key fills (BLANKTIME, a number, is apart).
std::string* setting(std::string_view key) {
  static const struct {
    const char* key;
    std::string Shared::*member;
  } map[] = {
      {"LASTDRIVE", &Shared::LASTDRIVE},   {"DCLICK", &Shared::DCLICK},
      {"BLANKMESS", &Shared::BLANKMESS},   {"PORT", &Shared::PORT},
      {"MODEMINIT", &Shared::MODEMINIT},   {"PHONE", &Shared::PHONE},
      {"CLOCKSIZE", &Shared::CLOCKSIZE},   {"TXTED", &Shared::TXTED},
      {"TXTVIEW", &Shared::TXTVIEW},       {"GIFVIEW", &Shared::GIFVIEW},
      {"ZIPVIEW", &Shared::ZIPVIEW},       {"BACKGROUND", &Shared::BACKGROUND},
      {"BRFORELO", &Shared::BRFORELO},     {"BRBACKLO", &Shared::BRBACKLO},
      {"BRFOREHI", &Shared::BRFOREHI},     {"BRBACKHI", &Shared::BRBACKHI},
      {"MENUFORELO", &Shared::MENUFORELO}, {"MENUBACKLO", &Shared::MENUBACKLO},
      {"MENUFOREHI", &Shared::MENUFOREHI}, {"MENUBACKHI", &Shared::MENUBACKHI},
      {"MENUHOTLO", &Shared::MENUHOTLO},   {"MENUHOTHI", &Shared::MENUHOTHI},
      {"POPBOXFORE", &Shared::POPBOXFORE}, {"POPBOXBACK", &Shared::POPBOXBACK},
      {"CLOCKFORE", &Shared::CLOCKFORE},
  };
  for (const auto& m : map)
    if (key == m.key) return &(G.*m.member);
  return nullptr;
}

// The start of the configuration file: the configuration screen writes 26
// short lines, and a file grown huge by accident must not hold up every
// start, so what lies beyond the first 64 KiB is not read. A file that
// cannot be read gives "", as a missing one does.
std::string cfg_text() {
  constexpr int64_t kLimit = 64 * 1024;
  std::string host;
  bx::HostFile f;
  if (dos::host_path("BRAXOLIN.CFG", host) || f.open(host, false)) return {};
  std::string text(static_cast<size_t>(std::clamp<int64_t>(f.info().size, 0, kLimit)), '\0');
  if (f.read_at(text.data(), text.size(), 0)) return {};
  return text;
}

}  // namespace

std::string CFG_ED(std::string_view text, std::string_view key, int width, std::string_view def) {
  // Hand-edited files end their lines in LF as often as in CR LF, and a
  // screen-saver message may hold a key's name: only a line that begins
  // with the key and an "=" is that key's line.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || UPPER(line.substr(at, key.size())) != key) continue;
    size_t eq = line.find_first_not_of(" \t", at + key.size());
    if (eq == std::string_view::npos || line[eq] != '=') continue;
    // One blank follows the "=" as the configuration screen writes it; the
    // rest (a phone number's leading blanks) is the value.
    std::string_view value = line.substr(eq + 1);
    if (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    std::string trimmed = TRIM(value);
    return trimmed.empty() ? LEFT(def, width) : LEFT(trimmed, width);
  }
  return LEFT(def, width);
}

namespace {

// Whether a colour value is one a monochrome display shows apart: black,
// grey and their bright forms.
bool monochrome_colour(std::string_view value) {
  for (char c : value)
    if (c != 'N' && c != 'W' && c != 'n' && c != 'w' && c != '+' && c != ' ') return false;
  return true;
}

}  // namespace

void READCFG() {
  std::string text = cfg_text();
  bool colour = false;  // the colour settings come from BACKGROUND on
  bool colour_screen_set = false;
  for (const auto& k : CFG_KEYS) {
    colour = colour || std::string_view(k.key) == "BACKGROUND";
    std::string def = G.VD ? k.colour : k.mono;
    if (std::string_view(k.key) == "LASTDRIVE") def = CHR('B' + COUNT_DR());
    std::string value = CFG_ED(text, k.key, k.width, def);
    colour_screen_set = colour_screen_set || (colour && !monochrome_colour(value));
    if (std::string_view(k.key) == "BLANKTIME")
      G.BLANKTIME = static_cast<int>(VAL(value)) * 60;
    else if (std::string* s = setting(k.key))
      *s = value;
  }
  // Colours chosen on a colour screen (green, brown) come out alike on a
  // monochrome one, and the chosen button would look like the others: its
  // own set shows it in reverse against normal.
  if (!G.VD && colour_screen_set) default_colours();
}

void default_colours() {
  G.HEADFORE = G.VD ? "GR+" : "N";
  G.HEADBACK = G.VD ? "BG" : "W";
  // The colours are the settings from BACKGROUND on.
  bool colour = false;
  for (const auto& k : CFG_KEYS) {
    colour = colour || std::string_view(k.key) == "BACKGROUND";
    if (colour) *setting(k.key) = G.VD ? k.colour : k.mono;
  }
}

}  // namespace bx
