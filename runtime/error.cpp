#include "runtime/error.h"

#include "runtime/rt_state.h"

namespace bx {
namespace {
ErrorHandler& handler_slot() {
  return rt_state().error_handler;
}
}  // namespace

std::string error_text(const ErrorRecord& r) {
  std::string s = r.subsystem.value_or("???") + "/" +
                  (r.subcode ? std::to_string(*r.subcode) : std::string("???"));
  if (r.description) s += "  " + *r.description;
  if (!r.filename.empty())
    s += ": " + r.filename;
  else if (!r.operation.empty())
    s += ": " + r.operation;
  return s;
}

ErrorCatch::ErrorCatch(std::function<bool(const ErrorRecord&)> wanted)
    : outer_(ERRORBLOCK(nullptr)) {
  ERRORBLOCK([this, wanted = std::move(wanted)](const ErrorRecord& r) -> ErrorAnswer {
    if (wanted(r)) {
      if (!caught_) caught_ = r;
      return ErrorAnswer{0};
    }
    if (!outer_) throw RtError(r);
    return outer_(r);
  });
}

ErrorCatch::~ErrorCatch() {
  ERRORBLOCK(std::move(outer_));
}

RtError::RtError(ErrorRecord rec) : std::runtime_error(error_text(rec)), rec_(std::move(rec)) {}

ErrorHandler ERRORBLOCK(ErrorHandler handler) {
  ErrorHandler old = handler_slot();
  handler_slot() = std::move(handler);
  return old;
}

ErrorAnswer raise_error(const ErrorRecord& rec) {
  if (!handler_slot()) throw RtError(rec);
  return handler_slot()(rec);
}

void CMD_QUIT() {
  throw ProgramExit{rt_state().errorlevel};
}
void ERRORLEVEL(int code) {
  rt_state().errorlevel = code;
}
int ERRORLEVEL() {
  return rt_state().errorlevel;
}
bool NETERR() {
  return rt_state().neterr;
}
void NETERR(bool flag) {
  rt_state().neterr = flag;
}

long long DIV(long long a, long long b) {
  if (b == 0) {
    ErrorRecord r;
    r.gencode = EG_ZERODIV;
    r.subsystem = "BASE";
    r.subcode = 1340;
    r.description = "Zero divisor";
    r.operation = "/";
    r.can_default = true;
    return raise_error(r).value;
  }
  return a / b;
}

Proc::Proc(const char* name, std::source_location loc) {
  rt_state().procs.push_back(ProcFrame{name, static_cast<int>(loc.line())});
}

Proc::~Proc() {
  auto& p = rt_state().procs;
  if (!p.empty()) p.pop_back();
}

std::string PROCNAME(int level) {
  auto& p = rt_state().procs;
  if (level < 0 || level >= static_cast<int>(p.size())) return {};
  return p[p.size() - 1 - level].name;
}

int PROCLINE(int level) {
  auto& p = rt_state().procs;
  if (level < 0 || level >= static_cast<int>(p.size())) return 0;
  return p[p.size() - 1 - level].line;
}

void undefined_variable(const std::string& name) {
  ErrorRecord r;
  r.gencode = EG_NOVAR;
  r.subsystem = "BASE";
  r.subcode = 1003;
  r.description = "Variable does not exist";
  r.operation = name;
  r.can_default = false;
  raise_error(r);
}

void host_error(int code, const std::string& description) {
  ErrorRecord r;
  r.subsystem = "HOST";
  r.subcode = code;
  r.description = description;
  raise_error(r);
}

}  // namespace bx
