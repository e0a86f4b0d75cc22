#include "runtime/rt_state.h"

namespace bx {
namespace {
RtState* g_state = nullptr;
}

RtState& rt_state() {
  if (!g_state) g_state = new RtState;
  return *g_state;
}

void rt_install(std::unique_ptr<Terminal> term) {
  delete g_state;
  g_state = new RtState;
  g_state->term = std::move(term);
}

Terminal* rt_terminal() {
  return rt_state().term.get();
}

}  // namespace bx
