#include "runtime/shadow.h"

#include "runtime/screen.h"

namespace bx {

void SHADOW(int top, int left, int bottom, int right, int attr) {
  SavedScreen buf = SAVESCREEN(top, left, bottom, right);
  for (Cell& c : buf.cells) c.attr = static_cast<uint8_t>(attr);
  RESTSCREEN(buf);
}

}  // namespace bx
