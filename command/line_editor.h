#pragma once
// Line editing with history at the DOS prompt (libedit): left and right,
// Home and End, up and down through the lines typed before.
#include <memory>
#include <optional>
#include <string>

namespace bx::dos {

class LineEditor {
 public:
  // Edits on the terminal at these fds.
  LineEditor(int in, int out);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // One line without its line end; "" when Ctrl-C abandoned it; nullopt at
  // the end of the input (Ctrl-D on an empty line).
  std::optional<std::string> read(const std::string& prompt);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace bx::dos
