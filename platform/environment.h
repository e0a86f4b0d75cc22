#pragma once
// The process environment changed for a while: one variable set (or unset)
// for the life of an object, or the whole environment given back as it was
// (what a secondary COMMAND SETs ends with it).
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bx {

class ScopedEnv {
 public:
  // A null value unsets the variable.
  ScopedEnv(std::string name, const char* value);
  ScopedEnv(std::string name, const std::string& value)
      : ScopedEnv(std::move(name), value.c_str()) {}
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class EnvSnapshot {
 public:
  EnvSnapshot();
  ~EnvSnapshot();
  EnvSnapshot(const EnvSnapshot&) = delete;
  EnvSnapshot& operator=(const EnvSnapshot&) = delete;

 private:
  std::vector<std::string> saved_;
};

}  // namespace bx
