#pragma once
// The shared settings of a run: the globals that the main procedure
// declares and every screen reads. One instance, G; a test starts from a
// fresh one with reset_shared().
#include <optional>
#include <string>
#include <vector>

namespace bx {

// A vertical scroll bar (built by SCROLLBARN).
struct ScrollBar {
  int top = 0;
  int col = 0;
  int bottom = 0;
  int bottom_col = 0;
  std::string color;  // empty: the current colours
  int pos = 1;        // thumb position, 1 to the track length
};

struct Shared {
  // Run state.
  int MAINTF = 0;        // non-zero: the button menu ended on F10, maintenance is asked for
  bool TABFLAG = false;  // the button menu also ends on Tab, PgUp/PgDn and Alt-M (file browser)
  bool CLFLAG = false;   // the button menu waits through the clock (calendar keys, blanker)
  bool MOUSE = true;     // a mouse is in use: hot spots and the mouse cursor
  int CHOICE = 0;        // number of the current button on the main screen
  int H = 0;             // help context F1 shows; set it with HelpContext
  bool VD = true;        // colour display (false: the monochrome defaults)
  std::string HEADFORE = "GR+";  // title bar colours, from VD, not stored
  std::string HEADBACK = "BG";

  // Command line. CMD_LINE1 as given (absent when not given); after the
  // start-up CMD_LINE2 is the key of the current menu and CMD_LINE3 the
  // start button.
  std::optional<std::string> CMD_LINE1;
  std::string CMD_LINE2 = "MAIN MENU";
  int CMD_LINE3 = 1;

  // The configuration (BRAXOLIN.CFG); BLANKTIME in seconds.
  std::string LASTDRIVE = "C";
  std::string DCLICK = "Y";
  int BLANKTIME = 300;
  std::string BLANKMESS;
  std::string PORT = "0";
  std::string MODEMINIT = "ATM1";
  std::string PHONE;
  std::string CLOCKSIZE = "L";
  std::string TXTED;
  std::string TXTVIEW;
  std::string GIFVIEW;
  std::string ZIPVIEW;
  std::string BACKGROUND = "B";
  std::string BRFORELO = "W+";
  std::string BRBACKLO = "BG";
  std::string BRFOREHI = "GR+";
  std::string BRBACKHI = "GR";
  std::string MENUFORELO = "GR";
  std::string MENUBACKLO = "W";
  std::string MENUFOREHI = "N";
  std::string MENUBACKHI = "G";
  std::string MENUHOTLO = "BG+";
  std::string MENUHOTHI = "GR+";
  std::string POPBOXFORE = "W+";
  std::string POPBOXBACK = "BG";
  std::string CLOCKFORE = "G+";

  // The main screen: layout counters and one element per button.
  int ROW = 4;
  int COL = 4;
  int COUNT = 1;
  std::vector<std::string> MENULEV;
  std::vector<std::string> MENUNAME;
  std::vector<std::string> MENUITEM;
  std::vector<std::string> MENUCMD;
  std::vector<int> MENUNUM;
  std::vector<std::string> MENUPASS;  // the stored password field, trimmed
  std::vector<std::string> MENUPS;
  std::string MPASS;

  // The help window's scroll range and bar.
  int TOTAL_LINE = 0;
  ScrollBar SCR_BAR;

  // The maker's support details shown by the diagnostics box.
  std::vector<std::string> SUPPORT_ADDRESS = {
      "Braxolin Software Support", "1200 Harbor Lane, Suite 4", "Bayport, OR 97000", "U.S.A."};
  std::string SUPPORT_PHONE = "(503) 555-0142";
  std::string SUPPORT_FAX = "(503) 555-0143";
};

inline Shared G;

inline void reset_shared() {
  G = Shared{};
}

// Sets the help context F1 shows for as long as it lives, and gives back the
// context before it, so that a box opened from another box leaves its
// caller's help in place.
class HelpContext {
 public:
  explicit HelpContext(int context) : saved_(G.H) { G.H = context; }
  ~HelpContext() { G.H = saved_; }
  HelpContext(const HelpContext&) = delete;
  HelpContext& operator=(const HelpContext&) = delete;

 private:
  int saved_;
};

}  // namespace bx
