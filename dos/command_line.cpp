#include "dos/command_line.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "dos/drives.h"
#include "dos/search_path.h"
#include "platform/ascii_case.h"
#include "platform/child.h"

namespace bx::dos {
namespace {

bool ends_with_nocase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() &&
         ascii_lower(s.substr(s.size() - tail.size())) == ascii_lower(tail);
}

// The extension of a base name, without its dot; "" when it has none (a
// leading dot, as in ".profile", starts no extension).
std::string_view extension(std::string_view base) {
  size_t dot = base.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view() : base.substr(dot + 1);
}

// One name to look for in a folder, in order of preference.
struct Candidate {
  std::string name;
  bool needs_exec;  // only a host executable counts
};

std::vector<Candidate> candidates(std::string_view base) {
  std::string_view ext = extension(base);
  if (ext.empty()) {
    std::string b(base);
    return {{b + ".COM", false}, {b + ".EXE", false}, {b + ".BAT", false}, {b, true}};
  }
  std::vector<Candidate> out{{std::string(base), !has_program_extension(base)}};
  if (has_program_extension(base))
    out.push_back({std::string(base.substr(0, base.size() - ext.size() - 1)), true});
  return out;
}

bool is_program_file(const std::string& path, bool needs_exec) {
  struct stat sb;
  if (stat(path.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
  return !needs_exec || access(path.c_str(), X_OK) == 0;
}

std::string join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The first candidate found in a folder. Names are compared without regard
// to case; for each candidate an exact match wins, then the first name in
// sorted order, so that the choice does not depend on the directory order.
std::optional<std::string> find_in_dir(const std::string& dir,
                                       const std::vector<Candidate>& cands) {
  std::vector<std::string> wanted;
  for (const auto& c : cands) wanted.push_back(ascii_lower(c.name));
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string l = ascii_lower(e->d_name);
      if (std::find(wanted.begin(), wanted.end(), l) != wanted.end()) names.emplace_back(e->d_name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  for (size_t i = 0; i < cands.size(); ++i) {
    std::vector<const std::string*> order;
    for (const auto& n : names)
      if (n == cands[i].name)
        order.insert(order.begin(), &n);
      else if (ascii_lower(n) == wanted[i])
        order.push_back(&n);
    for (const std::string* n : order) {
      std::string full = join(dir, *n);
      if (is_program_file(full, cands[i].needs_exec)) return full;
    }
  }
  return std::nullopt;
}

std::string current_host_dir() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

}  // namespace

bool has_program_extension(std::string_view name) {
  return ends_with_nocase(name, ".BAT") || ends_with_nocase(name, ".COM") ||
         ends_with_nocase(name, ".EXE");
}

std::vector<std::string> split_args(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < line.size(); ++i) {
      char c = line[i];
      if (c == '"') {
        if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          word += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
      } else if (!quoted && (c == ' ' || c == '\t')) {
        break;
      } else {
        word += c;
      }
    }
    out.push_back(std::move(word));
  }
  return out;
}

std::string quote_arg(std::string_view word) {
  bool needs = word.empty() || word.find_first_of(" \t\"|<>,;=") != std::string_view::npos;
  std::string out;
  if (needs) out += '"';
  for (char c : word) {
    if (c == '"') out += '"';
    out += c;
  }
  if (needs) out += '"';
  return out;
}

std::string host_arg(std::string_view arg) {
  if (!is_dos_drive_path(arg)) return std::string(arg);
  if (arg.size() > 2 && arg[2] != '\\') return std::string(arg);
  auto host = to_host(arg);
  return host ? *host : std::string(arg);
}

std::optional<FoundCommand> find_command(std::string_view name) {
  if (name.empty()) return std::nullopt;
  size_t cut = name.find_last_of("\\/:");
  std::string_view base = cut == std::string_view::npos ? name : name.substr(cut + 1);
  if (base.empty() || base == "." || base == "..") return std::nullopt;
  std::vector<Candidate> cands = candidates(base);
  auto found = [](const std::string& path) {
    return FoundCommand{path, ends_with_nocase(path, ".BAT")};
  };

  if (cut != std::string_view::npos) {
    std::string_view dir = name.substr(0, cut + 1);
    // "X:" alone is the drive's current directory; "\" alone its root.
    std::string dospath(dir);
    if (dospath.size() > 1 && (dospath.back() == '\\' || dospath.back() == '/') &&
        dospath[dospath.size() - 2] != ':')
      dospath.pop_back();
    if (auto host = to_host(dospath))
      if (auto hit = find_in_dir(*host, cands)) return found(*hit);
    // A host path given the Linux way, as a user may set a viewer.
    if (name[0] == '/')
      if (auto hit = find_in_dir(std::string(dir), cands)) return found(*hit);
    return std::nullopt;
  }

  if (auto hit = find_in_dir(current_host_dir(), cands)) return found(*hit);
  for (const std::string& dir : search_dirs())
    if (auto hit = find_in_dir(dir, cands)) return found(*hit);
  return std::nullopt;
}

}  // namespace bx::dos
