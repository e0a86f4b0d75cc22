#include "dos/search_path.h"

#include <cstdlib>
#include <cstring>

#include "dos/drives.h"
#include "platform/child.h"

extern char** environ;

namespace bx::dos {
namespace {

// The host's form: folders between colons, no DOS path among them (no
// ";", no backslash, no drive letter in front).
bool is_host_form(std::string_view v) {
  if (v.find_first_of(";\\") != std::string_view::npos) return false;
  bool drive = v.size() >= 2 && v[1] == ':' &&
               ((v[0] >= 'A' && v[0] <= 'Z') || (v[0] >= 'a' && v[0] <= 'z'));
  return !drive;
}

std::string_view path_value() {
  const char* v = std::getenv("PATH");
  return v ? v : "";
}

}  // namespace

std::string dos_search_path() {
  std::string_view v = path_value();
  if (!is_host_form(v)) return std::string(v);
  // A relative folder (".", "bin") stays as it is: a relative DOS path,
  // taken from the current folder when searching, as the host took it.
  std::string out;
  while (!v.empty()) {
    size_t colon = v.find(':');
    std::string dir(v.substr(0, colon));
    v = colon == std::string_view::npos ? std::string_view() : v.substr(colon + 1);
    if (dir.empty()) continue;
    auto dos = dir[0] == '/' ? to_dos(dir) : std::nullopt;
    if (!out.empty()) out += ';';
    out += dos ? *dos : dir;
  }
  return out;
}

void set_dos_search_path(std::string_view dos) {
  if (dos.empty())
    unsetenv("PATH");
  else
    setenv("PATH", std::string(dos).c_str(), 1);
}

void hold_search_path_in_dos_form() {
  if (std::getenv("PATH")) set_dos_search_path(dos_search_path());
}

std::vector<std::string> search_dirs() {
  std::string_view v = path_value();
  if (is_host_form(v)) return host_path_dirs();
  std::vector<std::string> out;
  while (!v.empty()) {
    size_t semi = v.find(';');
    std::string dir(v.substr(0, semi));
    v = semi == std::string_view::npos ? std::string_view() : v.substr(semi + 1);
    while (!dir.empty() && (dir.back() == ' ' || dir.back() == '\t')) dir.pop_back();
    if (dir.empty()) continue;
    if (dir[0] == '/') {
      out.push_back(dir);
    } else if (auto host = to_host(full_path(dir))) {
      out.push_back(*host);
    }
  }
  return out;
}

std::vector<std::string> host_environment() {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    if (std::strncmp(*e, "PATH=", 5) != 0 || is_host_form(*e + 5)) {
      env.emplace_back(*e);
      continue;
    }
    std::string host = "PATH=";
    bool first = true;
    for (const std::string& dir : search_dirs()) {
      if (!first) host += ':';
      host += dir;
      first = false;
    }
    env.push_back(std::move(host));
  }
  return env;
}

}  // namespace bx::dos
