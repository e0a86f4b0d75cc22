#include "dos/drives.h"
#include "platform/ascii_case.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <map>

namespace bx::dos {
namespace {

struct DriveState {
  std::array<std::string, 26> roots;
  // Current directory of every drive, as host component names below its root.
  std::array<std::vector<std::string>, 26> cwd;
  char current = 'C';
};

DriveState& st() {
  static DriveState s;
  return s;
}

int index_of(char letter) {
  char u = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return (u >= 'A' && u <= 'Z') ? u - 'A' : -1;
}

std::string canonical(const std::string& path) {
  char buf[PATH_MAX];
  if (realpath(path.c_str(), buf)) return buf;
  return path;
}

std::string join_host(const std::string& root, const std::vector<std::string>& parts) {
  std::string out = root;
  for (const auto& p : parts) {
    if (out.empty() || out.back() != '/') out += '/';
    out += p;
  }
  return out.empty() ? "/" : out;
}

// The host name of one component inside dir: an exact match, else the first
// match without regard to case, else the name as given.
std::string lookup_component(const std::string& dir, const std::string& name) {
  std::string exact = dir == "/" ? "/" + name : dir + "/" + name;
  struct stat sb;
  if (lstat(exact.c_str(), &sb) == 0) return name;
  DIR* d = opendir(dir.c_str());
  if (!d) return name;
  std::string found = name;
  while (dirent* e = readdir(d)) {
    if (equal_nocase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

void fold(std::vector<std::string>& base, const std::vector<std::string>& parts) {
  for (const auto& p : parts) {
    if (p.empty() || p == ".") continue;
    if (p == "..") {
      if (!base.empty()) base.pop_back();
      continue;
    }
    base.push_back(p);
  }
}

// Resolves the components of a DOS path to host names below the drive root.
std::vector<std::string> resolve(int drive, const DosPathParts& dp) {
  // Relative parts start from the current directory, which holds host names.
  std::vector<std::string> raw = dp.absolute ? std::vector<std::string>{} : st().cwd[drive];
  fold(raw, dp.parts);
  std::vector<std::string> out;
  std::string dir = st().roots[drive];
  for (const auto& comp : raw) {
    std::string name = lookup_component(dir, comp);
    out.push_back(name);
    dir = join_host(dir, {name});
  }
  return out;
}

bool set_cwd_from_host(const std::string& cwd) {
  auto dos = to_dos(cwd);
  if (!dos) return false;
  DosPathParts dp = split_dos_path(*dos);
  int i = index_of(dp.drive);
  st().current = dp.drive;
  st().cwd[i] = dp.parts;
  return true;
}

}  // namespace

DosPathParts split_dos_path(std::string_view p) {
  DosPathParts out;
  if (p.size() >= 2 && p[1] == ':' && index_of(p[0]) >= 0) {
    out.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
    p.remove_prefix(2);
  }
  if (!p.empty() && (p[0] == '\\' || p[0] == '/')) out.absolute = true;
  std::string cur;
  for (char c : p) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) out.parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.parts.push_back(cur);
  return out;
}

bool is_dos_drive_path(std::string_view t) {
  return t.size() >= 2 && t[1] == ':' && index_of(t[0]) >= 0;
}

bool init_drives(const char* map, const char* home, std::string* error) {
  DriveState fresh;
  if (map && *map) {
    std::string s(map);
    size_t start = 0;
    while (start <= s.size()) {
      size_t semi = s.find(';', start);
      std::string item =
          s.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
      auto eq = item.find('=');
      if (eq != std::string::npos && eq >= 1) {
        int i = index_of(item[eq - 1]);
        std::string folder = item.substr(eq + 1);
        if (i >= 0 && !folder.empty()) fresh.roots[i] = canonical(folder);
      }
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
  } else if (home && *home) {
    fresh.roots[2] = canonical(home);
    fresh.roots[3] = "/";
  } else {
    // Drive C: would be "/", and the first thing written there C:\MENU.BAT.
    if (error)
      *error =
          "Neither HOME nor BRAXOLIN_DRIVES is set, so there is no folder for drive C:. Set "
          "one of them (for example BRAXOLIN_DRIVES='C=/home/you;D=/').";
    return false;
  }
  st() = fresh;
  char buf[PATH_MAX];
  std::string cwd = getcwd(buf, sizeof buf) ? buf : "/";
  if (!set_cwd_from_host(canonical(cwd))) {
    if (error)
      *error = "The folder " + cwd +
               " lies on no Braxolin drive. Start from a folder inside a drive set by "
               "BRAXOLIN_DRIVES (for example BRAXOLIN_DRIVES='C=/home/you;D=/').";
    return false;
  }
  return true;
}

bool init_drives_from_env(std::string* error) {
  return init_drives(std::getenv("BRAXOLIN_DRIVES"), std::getenv("HOME"), error);
}

std::string drive_root(char letter) {
  int i = index_of(letter);
  return i < 0 ? std::string() : st().roots[i];
}

bool drive_mapped(char letter) {
  return !drive_root(letter).empty();
}

int hard_disk_count() {
  for (int i = 25; i >= 2; --i)
    if (!st().roots[i].empty()) return i - 1;
  return 0;
}

char current_drive() {
  return st().current;
}

std::string current_dir(char drive) {
  int i = index_of(drive ? drive : st().current);
  if (i < 0) return {};
  std::string out;
  for (const auto& p : st().cwd[i]) {
    if (!out.empty()) out += '\\';
    out += p;
  }
  return out;
}

bool set_current_drive(char letter) {
  int i = index_of(letter);
  if (i < 0 || st().roots[i].empty()) return false;
  std::string host = join_host(st().roots[i], st().cwd[i]);
  if (chdir(host.c_str()) != 0) {
    // The remembered directory is gone: fall back to the drive's root.
    if (chdir(st().roots[i].c_str()) != 0) return false;
    st().cwd[i].clear();
  }
  st().current = static_cast<char>('A' + i);
  return true;
}

int change_dir(std::string_view dospath) {
  DosPathParts dp = split_dos_path(dospath);
  int i = index_of(dp.drive ? dp.drive : st().current);
  if (i < 0 || st().roots[i].empty()) return 3;
  std::vector<std::string> parts = resolve(i, dp);
  std::string host = join_host(st().roots[i], parts);
  struct stat sb;
  if (stat(host.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return 3;
  if (i == index_of(st().current) && chdir(host.c_str()) != 0) return 3;
  st().cwd[i] = parts;
  return 0;
}

DriveStateKeeper::DriveStateKeeper()
    : drive_(st().current), dirs_(st().cwd.begin(), st().cwd.end()) {}

DriveStateKeeper::~DriveStateKeeper() {
  std::copy(dirs_.begin(), dirs_.end(), st().cwd.begin());
  set_current_drive(drive_);
}

std::optional<std::string> to_host(std::string_view dospath) {
  DosPathParts dp = split_dos_path(dospath);
  int i = index_of(dp.drive ? dp.drive : st().current);
  if (i < 0 || st().roots[i].empty()) return std::nullopt;
  return join_host(st().roots[i], resolve(i, dp));
}

std::string full_path(std::string_view dospath) {
  DosPathParts dp = split_dos_path(dospath);
  char drive = dp.drive ? dp.drive : st().current;
  int i = index_of(drive);
  std::vector<std::string> parts = dp.absolute || i < 0 ? std::vector<std::string>{} : st().cwd[i];
  fold(parts, dp.parts);
  std::string out(1, drive);
  out += ":\\";
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '\\';
    out += parts[k];
  }
  return out;
}

std::optional<std::string> to_dos(std::string_view hostpath) {
  std::string host(hostpath);
  int best = -1;
  size_t best_len = 0;
  for (int i = 0; i < 26; ++i) {
    const std::string& root = st().roots[i];
    if (root.empty()) continue;
    bool inside = root == "/" || host == root ||
                  (host.size() > root.size() && host.compare(0, root.size(), root) == 0 &&
                   host[root.size()] == '/');
    if (inside && (best < 0 || root.size() > best_len)) {
      best = i;
      best_len = root.size();
    }
  }
  if (best < 0) return std::nullopt;
  std::string rest = st().roots[best] == "/" ? host : host.substr(best_len);
  std::string out(1, static_cast<char>('A' + best));
  out += ":\\";
  bool first = true;
  std::string cur;
  auto flush = [&] {
    if (cur.empty()) return;
    if (!first) out += '\\';
    out += cur;
    first = false;
    cur.clear();
  };
  for (char c : rest) {
    if (c == '/')
      flush();
    else
      cur += c;
  }
  flush();
  return out;
}

}  // namespace bx::dos
