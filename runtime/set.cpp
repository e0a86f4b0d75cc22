#include "runtime/set.h"

#include "runtime/rt_state.h"

namespace bx {
namespace {

bool& slot(Set which) {
  auto& s = rt_state().sets;
  switch (which) {
    case Set::EXACT:
      return s.exact;
    case Set::DELETED:
      return s.deleted;
    case Set::WRAP:
      return s.wrap;
    case Set::ESCAPE:
      return s.escape;
    case Set::CONFIRM:
      return s.confirm;
    case Set::BELL:
      return s.bell;
    case Set::SCOREBOARD:
      return s.scoreboard;
    case Set::INSERT:
      break;
  }
  return s.insert;
}

}  // namespace

bool SET(Set which) {
  return slot(which);
}

bool SET(Set which, bool on) {
  bool& s = slot(which);
  bool old = s;
  s = on;
  return old;
}

}  // namespace bx
