#include "files/dirmenu.h"

#include "core/dialogs.h"
#include "core/listkeys.h"
#include "core/shared.h"
#include "files/filelist.h"
#include "native/shadow.h"
#include "native/sysinfo.h"
#include "runtime/achoice.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr int kTop = 9, kLeft = 20, kBottom = 20, kRight = 59;

void draw_frame() {
  std::string lo = G.BRFORELO + "/" + G.BRBACKLO;
  DISPBEGIN();
  SHADOW(7, 20, 22, 63, 8);
  DISPBOX(
      6, 18, 21, 61,
      CHR(213) + CHR(205) + CHR(184) + CHR(179) + CHR(190) + CHR(205) + CHR(212) + CHR(179) + " ",
      lo);
  DISPOUTAT(8, 18, CHR(198) + REPLICATE(CHR(205), 42) + CHR(181), lo);
  DISPOUTAT(21, 18, CHR(212) + REPLICATE(CHR(205), 42) + CHR(190), lo);
  DISPOUTAT(7, 20, PADR("Reading files ...", 40), G.POPBOXFORE + "/" + G.BRBACKLO);
  DISPEND();
}

}  // namespace

bool DIRMENU() {
  Proc p("DIRMENU");
  SavedScreen saved = SAVESCREEN();
  int old_cursor = SETCURSOR(SC_NONE);
  std::string old_color =
      SETCOLOR(G.BRFORELO + "/" + G.BRBACKLO + "," + G.BRFOREHI + "/" + G.BRBACKHI);
  std::string path = root_path(GET_DR()[0]);
  std::string picked;
  for (;;) {
    draw_frame();
    FileList list = list_folder(path, false, false);
    StartLine start = start_line(list, path);
    DISPOUTAT(7, 20, PADR(shown_path(path, 40), 40), G.POPBOXFORE + "/" + G.BRBACKLO);
    list_hot_spots(kTop, kLeft, kRight - kLeft, kBottom - kTop + 1,
                   static_cast<int>(list.lines.size()), 61);
    MOUSY(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
    int n = ACHOICE(kTop, kLeft, kBottom, kRight, list.lines, true, MCHOICE, start.line, start.row);
    MOUSY(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
    if (n == 0) break;
    if (is_drive_line(list, n)) {
      path = drive_path(static_cast<char>('A' + n - 1));
    } else if (is_folder_line(list, n)) {
      path = folder_path(path, entry_of(list, n).name);
    } else {
      picked = path + entry_of(list, n).name;
      break;
    }
  }
  RESTSCREEN(saved);
  SETCOLOR(old_color);
  SETCURSOR(old_cursor);
  // Typed ahead, the path arrives in the field about to be edited as if
  // the user had typed it.
  if (!picked.empty()) __KEYBOARD(picked);
  return true;
}

}  // namespace bx
