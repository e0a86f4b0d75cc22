#pragma once
// Ctrl-C and Ctrl-Break while the interpreter works: the interrupt signal
// only notes the key, and the interpreter asks what to do between the
// commands of a batch file (or forgets it at the prompt), as COMMAND did.
// A running program gets the signal itself; that it ended by it is noted
// when it has ended.
#include <signal.h>

namespace bx::dos {

// Notes SIGINT from its start to its end (and puts the handler before it
// back); nested catchers keep the outermost one's.
class BreakCatcher {
 public:
  BreakCatcher();
  ~BreakCatcher();
  BreakCatcher(const BreakCatcher&) = delete;
  BreakCatcher& operator=(const BreakCatcher&) = delete;

 private:
  struct sigaction saved_ {};
  bool installed_ = false;
};

// Whether Ctrl-C or Ctrl-Break was noted since the last clear_break().
bool break_pending();
void clear_break();
// Notes the key where it came otherwise than by the signal (read as a key,
// or a program that it ended).
void note_break();

// The exit status of a program that Ctrl-C ended (128 + SIGINT).
constexpr int kInterruptedStatus = 128 + SIGINT;

}  // namespace bx::dos
