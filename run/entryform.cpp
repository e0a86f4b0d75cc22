#include "run/entryform.h"

#include "core/shared.h"
#include "runtime/screen.h"
#include "runtime/set.h"

namespace bx {

std::string entry_colours() {
  return G.MENUFORELO + "/" + G.MENUBACKLO + "," + G.MENUFOREHI + "/" + G.MENUBACKHI;
}

ReadResult read_entry() {
  int old_cursor = SETCURSOR(SET(Set::INSERT) ? SC_INSERT : SC_NORMAL);
  ReadResult r = READMODAL(GETLIST);
  GETLIST.clear();
  SETCURSOR(old_cursor);
  return r;
}

}  // namespace bx
