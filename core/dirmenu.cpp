#include "core/dirmenu.h"

#include "core/dialogs.h"
#include "core/filelist.h"
#include "core/listkeys.h"
#include "core/shared.h"
#include "native/sysinfo.h"
#include "runtime/achoice.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/host_entry.h"
#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/screen_kept.h"
#include "runtime/strings.h"

namespace bx {
namespace {

constexpr int kTop = 9, kLeft = 20, kBottom = 20, kRight = 59;

}  // namespace

bool DIRMENU(int room) {
  Proc p("DIRMENU");
  ScreenKept kept;
  SETCURSOR(SC_NONE);
  SETCOLOR(G.BRFORELO + "/" + G.BRBACKLO + "," + G.BRFOREHI + "/" + G.BRBACKHI);
  std::string path = root_path(GET_DR()[0]);
  std::string picked;
  for (;;) {
    draw_list_frame(6, 18, 21, 61, G.POPBOXFORE + "/" + G.BRBACKLO);
    FileList list = list_folder(path, false, false);
    StartLine start = start_line(list, path);
    DISPOUTAT(7, 20, PADR(shown_path(path, 40), 40), G.POPBOXFORE + "/" + G.BRBACKLO);
    list_hot_spots(kTop, kLeft, kRight - kLeft, kBottom - kTop + 1, list.lines(), 61);
    MOUSY(std::nullopt, std::nullopt, std::nullopt, std::nullopt, true);
    int n = ACHOICE(kTop, kLeft, kBottom, kRight, list_items(list), true, MCHOICE, start.line,
                    start.row);
    MOUSY(std::nullopt, std::nullopt, std::nullopt, std::nullopt, false);
    if (n == 0) break;
    if (is_drive_line(list, n)) {
      path = drive_path(static_cast<char>('A' + n - 1));
    } else if (is_folder_line(list, n)) {
      path = folder_path(path, entry_of(list, n).name);
    } else if (std::string file = path + entry_of(list, n).name;
               static_cast<int>(file.size()) > room) {
      BOXER("The path of this file is too long for the field!");
    } else {
      picked = file;
      break;
    }
  }
  // Typed ahead, the path arrives in the field about to be edited as if
  // the user had typed it.
  if (!picked.empty()) type_host_text(picked);
  return true;
}

}  // namespace bx
