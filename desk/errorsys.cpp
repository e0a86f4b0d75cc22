#include "desk/errorsys.h"

namespace bx {

// Placeholders until the error handler lands.
void ERRORSYS() {}
ErrorAnswer DEFERROR(const ErrorRecord& rec) {
  throw RtError(rec);
}
void MYERRSYS(const std::string&) {}

}  // namespace bx
