#include "runtime/rt_state.h"

#include <atomic>

#include "runtime/rt_part.h"

namespace bx {
namespace {
RtState* g_state = nullptr;
std::atomic<int> g_part_ids{0};
}  // namespace

RtState& rt_state() {
  if (!g_state) g_state = new RtState;
  return *g_state;
}

std::unique_ptr<RtState> rt_swap(std::unique_ptr<RtState> state) {
  std::unique_ptr<RtState> before(g_state);
  g_state = state.release();
  return before;
}

void rt_install(std::unique_ptr<Terminal> term) {
  auto fresh = std::make_unique<RtState>();
  fresh->term = std::move(term);
  // The state before ends only once the new one is in place: what its
  // services do as they end reaches a live runtime.
  rt_swap(std::move(fresh)).reset();
}

Terminal* rt_terminal() {
  return rt_state().term.get();
}

namespace detail {

int rt_part_new_id() {
  return g_part_ids++;
}

std::shared_ptr<void>& rt_part_slot(int id) {
  auto& parts = rt_state().parts;
  if (static_cast<size_t>(id) >= parts.size()) parts.resize(static_cast<size_t>(id) + 1);
  return parts[static_cast<size_t>(id)];
}

}  // namespace detail

}  // namespace bx
