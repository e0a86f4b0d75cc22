#pragma once
// Giving the terminal back from any state: at exit, on a terminating or a
// fatal signal, and on a stop (Ctrl-Z from a shell's job control). What has
// to be written and the terminal modes to put back are prepared while the
// terminal is taken over, so that a signal handler can restore them with
// async-signal-safe calls alone.
#include <termios.h>

#include <string_view>

namespace bx::tty {

// Installs the handlers (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP,
// SIGWINCH, the fatal signals) and an exit hook; later calls do nothing.
// Before the terminal is taken over they only end the program as the
// default actions would.
void install_signal_handlers();

// The terminal on fd is taken over: normal are its modes from before,
// raw the program's own, restore the bytes that leave full-screen mode.
void arm(int fd, const termios& normal, const termios& raw, std::string_view restore);
// The terminal is in its normal state again (given back in order, or
// handed to a child program).
void disarm();
// Writes the restore bytes and puts the normal modes back if armed.
// Async-signal-safe.
void restore_now();

// While a child program has the terminal, Ctrl-C and Ctrl-\ are the child's:
// they must not end this program.
void set_child_running(bool running);

// While set, a terminating signal only asks the input wait to end the
// program in order (the first time); otherwise it ends the program at once.
void set_waiting(bool waiting);
// The terminating signal that asked for an orderly end, or 0.
int exit_signal();

// Read end of a pipe that becomes readable whenever a signal needs
// attention; drain it with clear_wakeups().
int wake_fd();
void clear_wakeups();
// Whether the window changed size / the program was continued after a stop
// since the last call.
bool take_resized();
bool take_continued();

// Ends the program the way the signal would (after the terminal has been
// given back): the default action of sig, else exit status 128 + sig.
[[noreturn]] void die_of(int sig);

}  // namespace bx::tty
