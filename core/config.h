#pragma once
// The configuration file BRAXOLIN.CFG: one "KEY = value" line per setting,
// written (CR LF) by the configuration screen and read at every start.
#include <array>
#include <string>
#include <string_view>

namespace bx {

// One setting: its key, how many value characters are used, and its
// default with a colour and with a monochrome display (an empty default of
// LASTDRIVE stands for "B" advanced by the number of hard disks).
struct CfgKey {
  const char* key;
  int width;
  const char* colour;
  const char* mono;
};

// The 26 settings in the order the configuration screen writes them.
// BLANKTIME is read with three characters, so that the up to three digits
// the configuration screen writes survive the next reading.
extern const std::array<CfgKey, 26> CFG_KEYS;

// The value of a key in the whole text of the file: from the first line
// (ended by LF or CR LF, or the end of the text) that begins with the key in
// any case, blanks and "=", the text after the "=" and one blank, without
// trailing blanks; the default when there is none or it is empty; at most
// width characters either way. Other lines are passed over.
std::string CFG_ED(std::string_view text, std::string_view key, int width, std::string_view def);

// Reads BRAXOLIN.CFG into the shared settings (defaults by G.VD; BLANKTIME
// in seconds). A missing file gives all defaults.
void READCFG();

// Sets the title bar and the fourteen screen colours to the defaults of
// the display kind G.VD (the configuration file is not read).
void default_colours();

}  // namespace bx
