#include "maint/sysconfig.h"

#include <string>

#include "core/config.h"
#include "core/dialogs.h"
#include "core/form_keys.h"
#include "core/shared.h"
#include "maint/boxes.h"
#include "maint/clrchart.h"
#include "maint/colour_settings.h"
#include "maint/path_field.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/forms.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/shadow.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr const char* kConfigFile = "BRAXOLIN.CFG";
constexpr const char* kPhoneTemplate = "999-999-9999";

// The settings in the form they are edited in: fixed widths, a blank
// blanker time of minutes, and the invalid one-letter choices replaced.
struct ConfigForm {
  std::string colors = " ";
  std::string lastdrive;
  std::string dclick;
  std::string blanktime;
  std::string port;
  std::string modeminit;
  std::string phone;
  std::string clocksize;
  std::string blankmess;
  std::string txted;
  std::string txtview;
  std::string gifview;
  std::string zipview;
};

bool is_one_of(const std::string& value, std::string_view allowed) {
  return value.size() == 1 && allowed.find(value[0]) != std::string_view::npos;
}

std::string one_of(const std::string& value, std::string_view allowed, const char* otherwise) {
  return is_one_of(value, allowed) ? value : otherwise;
}

std::string minutes_text(long minutes) {
  return STR(minutes, 3);
}

ConfigForm editing_form() {
  ConfigForm f;
  f.lastdrive = PADR(G.LASTDRIVE, 1);
  f.dclick = one_of(G.DCLICK, "YN", "Y");
  f.blanktime = minutes_text(G.BLANKTIME / 60);
  f.port = EMPTY(G.PORT) ? "0" : PADR(G.PORT, 1);
  f.modeminit = EMPTY(G.MODEMINIT) ? PADR("ATM1", 10) : PADR(G.MODEMINIT, 10);
  f.phone = G.PHONE.empty() ? "   -   -    " : PADR(G.PHONE, 12);
  f.clocksize = one_of(G.CLOCKSIZE, "LSN", "L");
  f.blankmess = PADR(G.BLANKMESS, 128);
  f.txted = PADR(G.TXTED, 128);
  f.txtview = PADR(G.TXTVIEW, 128);
  f.gifview = PADR(G.GIFVIEW, 128);
  f.zipview = PADR(G.ZIPVIEW, 128);
  return f;
}

long minutes_of(const ConfigForm& f) {
  return static_cast<long>(VAL(f.blanktime));
}

// The 26 lines of BRAXOLIN.CFG.
std::string config_text(const ConfigForm& f) {
  auto line = [](std::string_view key, const std::string& value) {
    return std::string(key) + " = " + value + "\r\n";
  };
  std::string out;
  out += line("LASTDRIVE", f.lastdrive);
  out += line("DCLICK", one_of(f.dclick, "YN", "Y"));
  out += line("BLANKTIME", STR(minutes_of(f)));
  out += line("BLANKMESS", ALLTRIM(f.blankmess));
  out += line("PORT", EMPTY(f.port) ? "0" : f.port);
  out += line("MODEMINIT", EMPTY(f.modeminit) ? "ATM1" : ALLTRIM(f.modeminit));
  out += line("PHONE", f.phone);
  out += line("CLOCKSIZE", one_of(f.clocksize, "LSN", "L"));
  out += line("TXTED", ALLTRIM(f.txted));
  out += line("TXTVIEW", ALLTRIM(f.txtview));
  out += line("GIFVIEW", ALLTRIM(f.gifview));
  out += line("ZIPVIEW", ALLTRIM(f.zipview));
  for (const ColourSetting& c : COLOUR_SETTINGS) out += line(c.key, STRTRAN(G.*c.member, " ", ""));
  return out;
}

// The settings back in the form the rest of the system uses, without a
// trip through the file.
void apply_in_memory(const ConfigForm& f) {
  G.LASTDRIVE = f.lastdrive;
  G.DCLICK = f.dclick;
  G.BLANKTIME = static_cast<int>(minutes_of(f) * 60);
  G.BLANKMESS = TRIM(f.blankmess);
  G.PORT = EMPTY(f.port) ? "0" : f.port;
  G.MODEMINIT = EMPTY(f.modeminit) ? "ATM1" : TRIM(f.modeminit);
  G.PHONE = TRIM(f.phone);
  G.CLOCKSIZE = f.clocksize;
  G.TXTED = TRIM(f.txted);
  G.TXTVIEW = TRIM(f.txtview);
  G.GIFVIEW = TRIM(f.gifview);
  G.ZIPVIEW = TRIM(f.zipview);
}

ReadResult draw_and_read(ConfigForm& f) {
  const std::string field =
      G.MENUFORELO + "/" + G.MENUBACKLO + "," + G.MENUFOREHI + "/" + G.MENUBACKHI;
  SHADOW(6, 11, 23, 71, 8);
  DISPBOX(5, 9, 22, 69, PANEL);
  DISPOUTAT(7, 17, "System Configuration, F10 save, ESCAPE abort");

  struct Label {
    int row, col;
    const char* text;
  };
  static const Label labels[] = {
      {9, 14, "Colors (press ENTER):"},  {10, 14, "Last Drive on system:"},
      {11, 14, "Double-click enabled:"}, {12, 14, "Blanker time minutes:"},
      {13, 14, "Modem COM port 0/1/2:"}, {13, 38, "Modem Init:"},
      {14, 14, "Enter your phone no.:"}, {15, 14, "Clock Lrg/Small/None:"},
      {16, 14, "Screen saver message:"}, {17, 14, "External Text Editor:"},
      {18, 14, "External Text Viewer:"}, {19, 14, "Extern. Image Viewer:"},
      {20, 14, "Extr. Archive Viewer:"},
  };
  for (const Label& l : labels) DISPOUTAT(l.row, l.col, l.text);

  GETLIST.clear();
  CMD_GET(9, 36, f.colors, "COLORS", {}, field,
          [] { return LASTKEY() == K_ENTER ? CLRCHART() : true; });
  CMD_GET(10, 36, f.lastdrive, "LASTDRIVE", "@!", field, [&f] { return !EMPTY(f.lastdrive); });
  CMD_GET(11, 36, f.dclick, "DCLICK", "@!", field, [&f] { return is_one_of(f.dclick, "YN"); });
  // A blanker time typed anew replaces the old one and stands
  // right-aligned, as numbers do.
  CMD_GET(12, 36, f.blanktime, "BLANKTIME", "@K 999", field, [&f] {
    f.blanktime = minutes_text(minutes_of(f));
    return true;
  });
  CMD_GET(13, 36, f.port, "PORT", "9", field);
  CMD_GET(13, 50, f.modeminit, "MODEMINIT", "@K@!", field);
  CMD_GET(14, 36, f.phone, "PHONE", kPhoneTemplate, field);
  CMD_GET(15, 36, f.clocksize, "CLOCKSIZE", "@!", field,
          [&f] { return is_one_of(f.clocksize, "LSN"); });
  CMD_GET(16, 36, f.blankmess, "BLANKMESS", "@K@S30", field);
  std::string* programs[] = {&f.txted, &f.txtview, &f.gifview, &f.zipview};
  const char* names[] = {"TXTED", "TXTVIEW", "GIFVIEW", "ZIPVIEW"};
  for (int i = 0; i < 4; ++i) path_field(17 + i, 36, *programs[i], names[i], 30, field);

  FormKeys keys;
  HelpContext help_context(918);
  ReadResult result = READMODAL(GETLIST);
  GETLIST.clear();
  return result;
}

}  // namespace

void SYSCONFIG() {
  Proc p("SYSCONFIG");
  std::string old_color =
      SETCOLOR(G.POPBOXFORE + "/" + G.POPBOXBACK + "," + G.MENUFOREHI + "/" + G.MENUBACKHI);
  ConfigForm f = editing_form();
  ReadResult r = draw_and_read(f);

  if (!r.accepted) {
    apply_in_memory(f);
  } else if (MEMOWRIT_OWN(kConfigFile, config_text(f))) {
    READCFG();
  } else {
    // The new settings stay in effect for this run, so that nothing typed
    // is lost; the user may save again once the disk has room.
    apply_in_memory(f);
    BOXER(std::vector<std::string>{"Unable to save the configuration to BRAXOLIN.CFG!",
                                   FERROR_TEXT(), " ", "Press any key ..."});
  }
  SETCOLOR(old_color);
}

}  // namespace bx
