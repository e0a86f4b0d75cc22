#pragma once
// For the fuzz build only: clang before 15 cannot compile the standard
// library's std::source_location, which the runtime uses for the chain of
// active operations. This stand-in offers what the runtime uses of it (the
// caller's line); with a compiler that has the real one it does nothing.
#include <version>
#if !defined(__cpp_lib_source_location)
namespace std {
struct source_location {
  static constexpr source_location current(unsigned line = __builtin_LINE()) noexcept {
    source_location s;
    s.line_ = line;
    return s;
  }
  constexpr unsigned line() const noexcept { return line_; }
  constexpr unsigned column() const noexcept { return 0; }
  constexpr const char* file_name() const noexcept { return ""; }
  constexpr const char* function_name() const noexcept { return ""; }

 private:
  unsigned line_ = 0;
};
}  // namespace std
#endif
