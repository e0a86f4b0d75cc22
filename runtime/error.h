#pragma once
// Run-time errors. A service that fails builds an error record and hands it
// to the installed error handler, which either settles it (the service then
// gets the handler's answer) or ends the program. The chain of active
// operations is kept for the error log.
#include <functional>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>

namespace bx {

// General error codes of the runtime.
enum GenCode {
  EG_ARG = 1,
  EG_BOUND = 2,
  EG_ZERODIV = 5,
  EG_NOVAR = 14,
  EG_CREATE = 20,
  EG_OPEN = 21,
  EG_CLOSE = 22,
  EG_READ = 23,
  EG_WRITE = 24,
  EG_PRINT = 25,
  EG_CORRUPTION = 32,
  EG_APPENDLOCK = 40,
  EG_NOTABLE = 41,
};

struct ErrorRecord {
  int gencode = 0;
  int oscode = 0;  // DOS error code, 0 when none
  bool can_default = false;
  bool can_retry = false;
  int severity = 2;  // 1 warning, above 1 error
  std::optional<std::string> subsystem;
  std::optional<int> subcode;
  std::optional<std::string> description;
  std::string filename;
  std::string operation;
};

// "SUBSYSTEM/code  description: file" (or ": operation"), with "???" for
// what the record leaves out: the error as messages and the log name it.
std::string error_text(const ErrorRecord& rec);

// What the handler made of an error it settled.
struct ErrorAnswer {
  long long value = 0;  // 0 for a division by zero, 0 (false) to give up
};

using ErrorHandler = std::function<ErrorAnswer(const ErrorRecord&)>;

// Installs the handler; returns the former one.
ErrorHandler ERRORBLOCK(ErrorHandler handler);
// Hands an error to the handler. Without a handler the error is thrown as
// RtError. A handler that does not settle the error ends the program.
ErrorAnswer raise_error(const ErrorRecord& rec);

// For its lifetime, errors that `wanted` picks are kept (the first one) and
// given up: the failing service returns as after "give up". Every other
// error goes to the handler installed before, which is put back at the end.
class ErrorCatch {
 public:
  explicit ErrorCatch(std::function<bool(const ErrorRecord&)> wanted);
  ~ErrorCatch();
  ErrorCatch(const ErrorCatch&) = delete;
  ErrorCatch& operator=(const ErrorCatch&) = delete;
  const std::optional<ErrorRecord>& caught() const { return caught_; }

 private:
  ErrorHandler outer_;
  std::optional<ErrorRecord> caught_;
};

// Thrown when an error reaches no handler.
class RtError : public std::runtime_error {
 public:
  explicit RtError(ErrorRecord rec);
  const ErrorRecord& record() const { return rec_; }

 private:
  ErrorRecord rec_;
};

// Thrown to end the program in order (unwinds to main, which closes the
// tables and gives the terminal back). The code becomes the exit status.
struct ProgramExit {
  int code = 0;
};

// Ends the program with the exit code set by ERRORLEVEL (0 unless set).
[[noreturn]] void CMD_QUIT();
void ERRORLEVEL(int code);
int ERRORLEVEL();
bool NETERR();
void NETERR(bool flag);

// Integer division that reports a division by zero as a run-time error.
long long DIV(long long a, long long b);

// One active operation: a screen procedure records itself for the whole of
// its run, so that the error log can name the chain.
class Proc {
 public:
  explicit Proc(const char* name, std::source_location loc = std::source_location::current());
  ~Proc();
  Proc(const Proc&) = delete;
  Proc& operator=(const Proc&) = delete;
};

// Name and line of the active operation `level` steps out (0 innermost);
// empty name when there is none.
std::string PROCNAME(int level = 0);
int PROCLINE(int level = 0);

// A variable looked up by name that does not exist: raises the runtime's
// "Variable does not exist" error.
void undefined_variable(const std::string& name);
// A failure of the host system or library ("HOST/code  description"): it
// ends the run like any run-time error that is not settled.
void host_error(int code, const std::string& description);

}  // namespace bx
