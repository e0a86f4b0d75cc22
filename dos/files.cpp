#include "dos/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "dos/drives.h"
#include "platform/hostfile.h"

namespace bx::dos {
namespace {

char fold(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool glob(std::string_view p, std::string_view n) {
  size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == '?' || fold(p[pi]) == fold(n[ni]))) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == '*') {
      star = pi++;
      mark = ni;
    } else if (star != std::string_view::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// Splits "C:\DOS\*.BAT" into the folder ("C:\DOS\") and the name pattern.
void split_pattern(std::string_view pattern, std::string& dir, std::string& name) {
  size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  if (cut == std::string_view::npos) {
    dir.clear();
    name = std::string(pattern);
  } else {
    dir = std::string(pattern.substr(0, cut + 1));
    name = std::string(pattern.substr(cut + 1));
  }
  if (name.empty()) name = "*.*";
}

bool has_wildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

// The process's ids, asked once per listing rather than once per entry.
struct Ids {
  uid_t uid = ::geteuid();
  gid_t gid = ::getegid();
};

bool writable(const struct stat& sb, const Ids& ids) {
  if (ids.uid == 0 || sb.st_uid == ids.uid) return (sb.st_mode & S_IWUSR) != 0;
  if (sb.st_gid == ids.gid) return (sb.st_mode & S_IWGRP) != 0;
  return (sb.st_mode & S_IWOTH) != 0;
}

DirItem make_item(const std::string& name, const struct stat& sb, bool dots, const Ids& ids) {
  DirItem it;
  it.name = name;
  bool dir = S_ISDIR(sb.st_mode);
  it.size = dir ? 0 : static_cast<int64_t>(sb.st_size);
  it.mtime = static_cast<int64_t>(sb.st_mtim.tv_sec);
  if (!writable(sb, ids)) it.attr += 'R';
  if (!dots && !name.empty() && name[0] == '.') it.attr += 'H';
  it.attr += dir ? 'D' : 'A';
  return it;
}

bool wanted(const DirItem& it, std::string_view filter) {
  auto has = [&](char c) {
    return std::any_of(filter.begin(), filter.end(),
                       [c](char f) { return std::toupper(static_cast<unsigned char>(f)) == c; });
  };
  if (it.attr.find('D') != std::string::npos && !has('D')) return false;
  if (it.attr.find('H') != std::string::npos && !has('H')) return false;
  return true;
}

// Whether a host folder is the current folder of some drive.
bool is_current_dir(const std::string& host) {
  struct stat target;
  if (::stat(host.c_str(), &target) != 0) return false;
  for (char d = 'A'; d <= 'Z'; ++d) {
    if (!drive_mapped(d)) continue;
    auto cur = to_host(std::string(1, d) + ":\\" + current_dir(d));
    struct stat sb;
    if (cur && ::stat(cur->c_str(), &sb) == 0 && sb.st_dev == target.st_dev &&
        sb.st_ino == target.st_ino)
      return true;
  }
  return false;
}

}  // namespace

int host_path(std::string_view dospath, std::string& host) {
  auto h = to_host(dospath);
  if (!h) return DOS_NOT_READY;
  host = std::move(*h);
  return 0;
}

bool name_matches(std::string_view pattern, std::string_view name) {
  // DOS: "NAME." (an empty extension) finds "NAME" and no name with one.
  if (pattern.size() >= 2 && pattern.back() == '.' && pattern != ".." &&
      pattern[pattern.size() - 2] != '.')
    return name.find('.') == std::string_view::npos &&
           glob(pattern.substr(0, pattern.size() - 1), name);
  if (glob(pattern, name)) return true;
  // DOS: "NAME.*" also finds "NAME", and so "*.*" finds every name.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos)
    return glob(pattern.substr(0, pattern.size() - 2), name);
  return false;
}

bool file_exists(std::string_view dospath) {
  std::string dir, name;
  split_pattern(dospath, dir, name);
  if (has_wildcards(name)) {
    for (const auto& it : list_dir(dospath, "H"))
      if (it.attr.find('D') == std::string::npos) return true;
    return false;
  }
  std::string host;
  if (host_path(dospath, host)) return false;
  HostInfo hi = host_info(host);
  return hi.exists && !hi.dir;
}

int read_whole(std::string_view dospath, std::string& out) {
  out.clear();
  std::string host;
  if (int e = host_path(dospath, host)) return e;
  return read_file(host, out);
}

namespace {

// The host file a whole-file write replaces: not a folder.
int write_target(std::string_view dospath, std::string& host) {
  if (int e = host_path(dospath, host)) return e;
  return host_info(host).dir ? DOS_ACCESS_DENIED : 0;
}

int as_write_error(int e) {
  return e == DOS_FILE_NOT_FOUND ? DOS_PATH_NOT_FOUND : e;
}

}  // namespace

int write_whole(std::string_view dospath, std::string_view data, bool durable, Links links) {
  std::string host;
  if (int e = write_target(dospath, host)) return e;
  return as_write_error(replace_file(host, data, durable, links));
}

int write_whole(std::string_view dospath, const PieceSource& data, bool durable, Links links) {
  std::string host;
  if (int e = write_target(dospath, host)) return e;
  ReplaceFile out;
  int e = out.begin(host, {}, links);
  if (e == 0) {
    // Small pieces (the lines of a text) are gathered into writes of a
    // useful size; a large one goes out as it is.
    constexpr size_t kChunk = size_t{1} << 16;
    std::string chunk;
    data([&](std::string_view piece) {
      if (e != 0) return;
      if (chunk.size() + piece.size() > kChunk && !chunk.empty()) {
        e = out.write(chunk);
        chunk.clear();
      }
      if (e != 0) return;
      if (piece.size() >= kChunk)
        e = out.write(piece);
      else
        chunk += piece;
    });
    if (e == 0 && !chunk.empty()) e = out.write(chunk);
    if (e == 0) e = out.commit(durable);
  }
  return as_write_error(e);
}

int copy_file(std::string_view src, std::string_view dst, bool* source_failed) {
  auto fail = [&](int code, bool source) {
    if (source_failed) *source_failed = source;
    return code;
  };
  std::string shost, dhost;
  if (int e = host_path(src, shost)) return fail(e, true);
  HostFile in;
  if (int e = in.open(shost, false)) return fail(e, true);
  if (int e = host_path(dst, dhost)) return fail(e, false);
  struct stat ss, ds;
  if (::fstat(in.fd(), &ss) != 0) return fail(dos_error(errno), true);
  if (::stat(dhost.c_str(), &ds) == 0) {
    if (S_ISDIR(ds.st_mode)) return fail(DOS_ACCESS_DENIED, false);
    // A file copied onto itself (the same file under another spelling)
    // would be lost by a Move that erases the source afterwards.
    if (ds.st_dev == ss.st_dev && ds.st_ino == ss.st_ino) return fail(COPY_SAME_FILE, false);
  }
  ReplaceFile out;
  if (int e = out.begin(dhost, shost))
    return fail(e == DOS_FILE_NOT_FOUND ? DOS_PATH_NOT_FOUND : e, false);
  std::string buf(1 << 16, '\0');
  for (;;) {
    ssize_t n = ::read(in.fd(), buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(DOS_READ_FAULT, true);
    if (n == 0) break;
    if (int e = out.write(std::string_view(buf.data(), static_cast<size_t>(n))))
      return fail(e, false);
  }
  // DOS kept the date and time of a copied file.
  struct timespec times[2] = {ss.st_atim, ss.st_mtim};
  ::futimens(out.fd(), times);
  if (int e = out.commit()) return fail(e, false);
  return 0;
}

int erase_file(std::string_view dospath) {
  std::string host;
  if (int e = host_path(dospath, host)) return e;
  HostInfo hi = host_info(host);
  if (hi.dir) return DOS_ACCESS_DENIED;
  if (::unlink(host.c_str()) != 0) return dos_error(errno);
  return 0;
}

Overwritten overwrite_in_place(std::string_view dospath, std::string_view data) {
  std::string host;
  if (host_path(dospath, host)) return Overwritten::kNothing;
  struct stat sb;
  if (::lstat(host.c_str(), &sb) != 0 || S_ISDIR(sb.st_mode)) return Overwritten::kNothing;
  auto remove = [&] {
    return ::unlink(host.c_str()) == 0 ? Overwritten::kRemoved : Overwritten::kFailed;
  };
  if (!S_ISREG(sb.st_mode)) return remove();
  int fd = ::open(host.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return remove();
  HostFile f;
  f.adopt(fd, host);
  // Data that fits in the file's length goes over the old bytes and the
  // rest is cut off: that needs no room on the disk, nor a larger file
  // than a size limit allows. Longer data needs the room the old content
  // frees.
  bool fits = static_cast<uint64_t>(sb.st_size) >= data.size();
  if (fits ? f.write_at(data.data(), data.size(), 0) == 0 &&
                 f.truncate(static_cast<int64_t>(data.size())) == 0
           : f.truncate(0) == 0 && f.write_at(data.data(), data.size(), 0) == 0)
    return Overwritten::kWritten;
  return f.truncate(0) == 0 ? Overwritten::kEmptied : remove();
}

int make_dir(std::string_view dospath) {
  std::string host;
  if (host_path(dospath, host)) return DOS_PATH_NOT_FOUND;
  if (::mkdir(host.c_str(), 0777) != 0)
    return errno == ENOENT ? DOS_PATH_NOT_FOUND : dos_error(errno);
  return 0;
}

int remove_dir(std::string_view dospath) {
  std::string host;
  if (host_path(dospath, host)) return DOS_PATH_NOT_FOUND;
  HostInfo hi = host_info(host);
  if (!hi.exists || !hi.dir) return DOS_PATH_NOT_FOUND;
  if (full_path(dospath).size() <= 3) return DOS_ACCESS_DENIED;  // a drive's root
  if (is_current_dir(host)) return DOS_CURRENT_DIR;
  if (::rmdir(host.c_str()) != 0)
    return errno == ENOENT || errno == ENOTDIR ? DOS_PATH_NOT_FOUND : dos_error(errno);
  return 0;
}

int64_t free_space(int drive) {
  char letter = drive <= 0 ? current_drive() : static_cast<char>('A' + drive - 1);
  std::string root = drive_root(letter);
  if (root.empty()) return 0;
  struct statvfs vs;
  if (::statvfs(root.c_str(), &vs) != 0) return 0;
  return static_cast<int64_t>(vs.f_bavail) * static_cast<int64_t>(vs.f_frsize);
}

void each_dir_item(std::string_view pattern, std::string_view filter,
                   const std::function<void(DirItem&)>& fn) {
  std::string dirpart, name;
  split_pattern(pattern, dirpart, name);
  std::string host;
  if (host_path(dirpart, host)) return;
  DIR* d = ::opendir(host.c_str());
  if (!d) return;
  bool root = full_path(dirpart).size() <= 3;
  bool want_dirs = filter.find_first_of("dD") != std::string_view::npos;
  Ids ids;
  if (!root && want_dirs) {
    struct stat sb;
    DirItem it;
    if (name_matches(name, ".") && ::stat(host.c_str(), &sb) == 0) {
      it = make_item(".", sb, true, ids);
      fn(it);
    }
    if (name_matches(name, "..") && ::stat((host + "/..").c_str(), &sb) == 0) {
      it = make_item("..", sb, true, ids);
      fn(it);
    }
  }
  // Entries are looked up relative to the open folder: no path walk for
  // each of thousands of files.
  int fd = ::dirfd(d);
  std::string n;
  while (dirent* e = ::readdir(d)) {
    n = e->d_name;
    if (n == "." || n == ".." || is_temp_name(n) || !name_matches(name, n)) continue;
    struct stat sb;
    if (::fstatat(fd, n.c_str(), &sb, 0) != 0 &&
        ::fstatat(fd, n.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    DirItem it = make_item(n, sb, false, ids);
    if (wanted(it, filter)) fn(it);
  }
  ::closedir(d);
}

std::vector<std::string> file_names(std::string_view pattern) {
  std::vector<std::string> out;
  std::string dirpart, name;
  split_pattern(pattern, dirpart, name);
  std::string host;
  if (host_path(dirpart, host)) return out;
  DIR* d = ::opendir(host.c_str());
  if (!d) return out;
  int fd = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    std::string_view n = e->d_name;
    if (n.empty() || n[0] == '.' || is_temp_name(n) || !name_matches(name, n)) continue;
    bool dir = e->d_type == DT_DIR;
    if (e->d_type != DT_REG && e->d_type != DT_DIR) {
      struct stat sb;
      if (::fstatat(fd, e->d_name, &sb, 0) != 0 &&
          ::fstatat(fd, e->d_name, &sb, AT_SYMLINK_NOFOLLOW) != 0)
        continue;
      dir = S_ISDIR(sb.st_mode);
    }
    if (!dir) out.emplace_back(n);
  }
  ::closedir(d);
  return out;
}

std::vector<DirItem> list_dir(std::string_view pattern, std::string_view filter) {
  std::vector<DirItem> out;
  size_t dots = 0;
  each_dir_item(pattern, filter, [&](DirItem& it) {
    if (it.name == "." || it.name == "..") ++dots;
    out.push_back(std::move(it));
  });
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(dots), out.end(),
            [](const DirItem& a, const DirItem& b) { return a.name < b.name; });
  return out;
}

}  // namespace bx::dos
