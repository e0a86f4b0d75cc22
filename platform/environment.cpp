#include "platform/environment.h"

#include <cstdlib>

extern char** environ;

namespace bx {

ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  if (value)
    setenv(name_.c_str(), value, 1);
  else
    unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    setenv(name_.c_str(), old_->c_str(), 1);
  else
    unsetenv(name_.c_str());
}

EnvSnapshot::EnvSnapshot() {
  for (char** e = environ; e && *e; ++e) saved_.emplace_back(*e);
}

EnvSnapshot::~EnvSnapshot() {
  clearenv();
  for (const auto& entry : saved_) {
    size_t eq = entry.find('=');
    if (eq != std::string::npos && eq > 0)
      setenv(entry.substr(0, eq).c_str(), entry.c_str() + eq + 1, 1);
  }
}

}  // namespace bx
