#include "core/batchfiles.h"

#include "platform/batch_line.h"

#include "core/dialogs.h"
#include "core/shared.h"
#include "native/mouse.h"
#include "native/sysinfo.h"
#include "runtime/color.h"
#include "runtime/error.h"
#include "runtime/files.h"
#include "runtime/screen.h"
#include "runtime/strings.h"
#include "runtime/tables.h"

namespace bx {

void WRITEMEN() {
  Proc p("WRITEMEN");
  std::string text = "ECHO OFF\r\n";
  text += GET_DR();
  text += ":\r\n";
  std::string dir = "\\";
  dir += CURDIR();
  text += "CD ";
  text += dos::batch_word(dir);
  text += "\r\n";
  text += "BRAXOLIN //E0 //BC START %1 %2\r\n";
  text += "BX_RUN\r\n";
  if (!MEMOWRIT(MENU_BAT, text)) BOXER("Unable to execute!");
}

void ALL_QUIT() {
  if (G.MOUSE) MS_OFF();
  SETCOLOR("W/N, W/N");
  SCROLL();
  SETPOS(0, 0);
  DBCLOSEALL();
  __QUIT();
}

}  // namespace bx
