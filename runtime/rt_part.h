#pragma once
// The state a runtime service keeps of its own (the work areas, the open
// files, the button menus' definitions ...), one object per type, made on first
// use and held by the runtime state: a fresh runtime (rt_install) starts
// every service afresh, and a state given back (rt_swap) brings its
// services' state back with it.
#include <memory>

namespace bx {
namespace detail {
int rt_part_new_id();
std::shared_ptr<void>& rt_part_slot(int id);
}  // namespace detail

template <class T>
T& rt_part() {
  // The number of T's slot, the same in every runtime state.
  static const int id = detail::rt_part_new_id();
  std::shared_ptr<void>& slot = detail::rt_part_slot(id);
  if (!slot) slot = std::make_shared<T>();
  return *static_cast<T*>(slot.get());
}

}  // namespace bx
