#include "platform/hostfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <utility>

#include "platform/error_words.h"

namespace bx {
namespace {

ReplaceHook& replace_hook() {
  static ReplaceHook hook;
  return hook;
}

std::string dir_of(const std::string& path) {
  auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

uint32_t new_file_mode() {
  static const uint32_t mode = [] {
    mode_t old = ::umask(022);
    ::umask(old);
    return static_cast<uint32_t>(0666 & ~old);
  }();
  return mode;
}

// A symbolic link is followed, so that replacing a linked file replaces the
// file the link names and keeps the link.
std::string real_target(const std::string& target) {
  struct stat sb;
  if (::lstat(target.c_str(), &sb) == 0 && S_ISLNK(sb.st_mode)) {
    char buf[PATH_MAX];
    if (::realpath(target.c_str(), buf)) return buf;
  }
  return target;
}

constexpr std::string_view kTempPrefix = ".bxtmp.";
constexpr size_t kTempLetters = 6;

// When this run began: a temporary file last written before it cannot be
// one that this run is still writing.
const int64_t kRunStart = [] {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}();

// A fresh temporary name in a folder (six letters and digits).
std::string temp_name(const std::string& dir) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char rnd[kTempLetters];
  if (::getrandom(rnd, sizeof rnd, 0) != static_cast<ssize_t>(sizeof rnd)) {
    static unsigned counter = 0;
    unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
    for (auto& c : rnd) c = static_cast<unsigned char>(seed >>= 3);
  }
  std::string name(kTempPrefix);
  for (unsigned char c : rnd) name += kAlphabet[c % (sizeof kAlphabet - 1)];
  return dir + "/" + name;
}

// Unnamed files need O_TMPFILE in the folder's file system and a way to
// give them a name later (/proc/self/fd).
bool can_link_unnamed() {
  static const bool ok = ::access("/proc/self/fd", X_OK) == 0;
  return ok;
}

// Names a complete unnamed file.
int link_unnamed(int fd, const std::string& name) {
  std::string proc = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  int err = errno;
  if (err != EEXIST && ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
  return err;
}

void sweep_once(const std::string& dir) {
  static std::mutex m;
  static std::set<std::string> done;
  {
    std::lock_guard<std::mutex> lock(m);
    if (!done.insert(dir).second) return;
  }
  sweep_temporaries(dir);
}

// Where a run notes each temporary file it gives a name to, until the
// rename takes the name away: a symbolic link to it, per user, in the
// runtime folder. A run killed in between leaves the note behind, and the
// next start removes the file it names, in whatever folder that is (a
// copy's destination is seldom written to again).
const std::string& notes_dir() {
  static const std::string dir = [] {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string d = runtime && runtime[0] == '/'
                        ? std::string(runtime) + "/braxolin-temporaries"
                        : "/tmp/braxolin-temporaries-" + std::to_string(::geteuid());
    ::mkdir(d.c_str(), 0700);
    // Only a folder of this user's that nobody else can write to.
    struct stat sb;
    if (::lstat(d.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode) || sb.st_uid != ::geteuid() ||
        (sb.st_mode & 077) != 0)
      return std::string();
    return d;
  }();
  return dir;
}

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) + "/" + path : path;
}

// Notes a named temporary file; the note's path, or "" when none could be
// made (the file is then left to the sweep of its own folder).
std::string note_temporary(const std::string& temp) {
  const std::string& dir = notes_dir();
  if (dir.empty()) return {};
  std::string target = absolute(temp);
  for (int attempt = 0; attempt < 20; ++attempt) {
    std::string note = temp_name(dir);
    if (::symlink(target.c_str(), note.c_str()) == 0) return note;
    if (errno != EEXIST) break;
  }
  return {};
}

// Removes a temporary file of a folder that its writer left: a plain file
// of this user, not locked by a live writer and, when asked, last written
// before this run began (a file named for its whole write is locked only
// just after it is made). False when it is still in use.
bool remove_left_temporary(int dfd, const char* name, bool older_than_run) {
  int fd = ::openat(dfd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return true;
  struct stat sb;
  bool ours = ::fstat(fd, &sb) == 0 && S_ISREG(sb.st_mode) && sb.st_uid == ::geteuid();
  bool old =
      !older_than_run ||
      static_cast<int64_t>(sb.st_mtim.tv_sec) * 1000000000LL + sb.st_mtim.tv_nsec < kRunStart;
  bool idle = ours && old && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (idle) ::unlinkat(dfd, name, 0);
  ::close(fd);
  return !ours || idle;
}

void sync_dir(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void size_limit_as_full_disk() {
  std::signal(SIGXFSZ, SIG_IGN);
}

int dos_error(int err) {
  note_host_error(err);
  switch (err) {
    case 0:
      return DOS_OK;
    case ENOENT:
      return DOS_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return DOS_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return DOS_TOO_MANY_FILES;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
      return DOS_ACCESS_DENIED;
    case EBADF:
      return DOS_INVALID_HANDLE;
    case EBUSY:
      return DOS_CURRENT_DIR;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return DOS_DISK_FULL;
    case EAGAIN:
      return DOS_SHARING;
    case EIO:
      return DOS_WRITE_FAULT;
    default:
      return DOS_GENERAL_FAILURE;
  }
}

static HostInfo info_of(const struct stat& sb) {
  HostInfo hi;
  hi.exists = true;
  hi.dir = S_ISDIR(sb.st_mode);
  hi.size = sb.st_size;
  hi.mtime_ns = static_cast<int64_t>(sb.st_mtim.tv_sec) * 1000000000LL + sb.st_mtim.tv_nsec;
  hi.mode = sb.st_mode;
  hi.device = sb.st_dev;
  hi.inode = sb.st_ino;
  return hi;
}

HostInfo host_info(const std::string& path) {
  struct stat sb;
  if (::stat(path.c_str(), &sb) != 0) return HostInfo{};
  return info_of(sb);
}

// ---- HostFile

HostFile::~HostFile() {
  close();
}

HostFile::HostFile(HostFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

HostFile& HostFile::operator=(HostFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

int HostFile::open(const std::string& path, bool write) {
  close();
  int fd = ::open(path.c_str(), (write ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return dos_error(errno);
  struct stat sb;
  if (::fstat(fd, &sb) == 0 && S_ISDIR(sb.st_mode)) {
    ::close(fd);
    return DOS_ACCESS_DENIED;
  }
  fd_ = fd;
  path_ = path;
  return 0;
}

int HostFile::lock_fd(int fd, bool exclusive) {
  if (fd < 0) return DOS_INVALID_HANDLE;
  int flags = ::fcntl(fd, F_GETFL);
  struct flock fl {};
  // A write lock needs a descriptor open for writing; a read-only open
  // takes a read lock, which still keeps writers out.
  fl.l_type = (exclusive && (flags & O_ACCMODE) != O_RDONLY) ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
  return (errno == EAGAIN || errno == EACCES) ? DOS_SHARING : dos_error(errno);
}

void HostFile::adopt(int fd, std::string path) {
  close();
  fd_ = fd;
  path_ = std::move(path);
}

void HostFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

HostInfo HostFile::info() const {
  struct stat sb;
  if (fd_ < 0 || ::fstat(fd_, &sb) != 0) return HostInfo{};
  return info_of(sb);
}

int HostFile::read_at(void* buf, size_t len, int64_t offset) const {
  char* p = static_cast<char*>(buf);
  while (len > 0) {
    ssize_t n = ::pread(fd_, p, len, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno == EIO ? DOS_READ_FAULT : dos_error(errno);
    }
    if (n == 0) return DOS_READ_FAULT;
    p += n;
    len -= static_cast<size_t>(n);
    offset += n;
  }
  return 0;
}

int HostFile::write_at(const void* buf, size_t len, int64_t offset) {
  const char* p = static_cast<const char*>(buf);
  while (len > 0) {
    ssize_t n = ::pwrite(fd_, p, len, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return dos_error(errno);
    }
    if (n == 0) return DOS_DISK_FULL;
    p += n;
    len -= static_cast<size_t>(n);
    offset += n;
  }
  return 0;
}

int HostFile::sync() {
  if (fd_ < 0) return DOS_INVALID_HANDLE;
  return ::fdatasync(fd_) == 0 ? 0 : dos_error(errno);
}

int HostFile::truncate(int64_t size) {
  if (fd_ < 0) return DOS_INVALID_HANDLE;
  return ::ftruncate(fd_, size) == 0 ? 0 : dos_error(errno);
}

// ---- ReplaceFile

ReplaceFile::~ReplaceFile() {
  abandon();
}

int ReplaceFile::begin(const std::string& target, const std::string& keep_mode_of, Links links) {
  abandon();
  target_ = links == Links::follow ? real_target(target) : target;
  std::string dir = dir_of(target_);
  sweep_once(dir);
  int fd = -1;
  if (can_link_unnamed()) {
    fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Another error than "not supported here" is the folder's own (missing,
    // not writable, full).
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
      return dos_error(errno);
  }
  if (fd < 0) {
    std::string tmpl = dir + "/" + std::string(kTempPrefix) + "XXXXXX";
    fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return dos_error(errno);
    temp_ = tmpl;
  }
  // The lock tells a sweep in another process that the file is in use.
  ::flock(fd, LOCK_EX | LOCK_NB);
  if (!temp_.empty()) note_ = note_temporary(temp_);
  fd_ = fd;
  active_ = true;
  failed_ = false;
  error_ = 0;
  struct stat sb;
  bool plain_target = ::lstat(target_.c_str(), &sb) == 0 && S_ISREG(sb.st_mode);
  if (!keep_mode_of.empty()) {
    HostInfo model = host_info(keep_mode_of);
    mode_ = model.exists && !model.dir ? (model.mode & 07777) : new_file_mode();
  } else {
    mode_ = plain_target ? (sb.st_mode & 07777) : new_file_mode();
  }
  if (replace_hook()) replace_hook()("begun", target_);
  return 0;
}

int ReplaceFile::write(std::string_view data) {
  if (fd_ < 0) return DOS_INVALID_HANDLE;
  if (failed_) return error_;
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      error_ = n < 0 ? dos_error(errno) : DOS_DISK_FULL;
      return error_;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

int ReplaceFile::commit(bool durable) {
  if (!active_ || fd_ < 0) return DOS_INVALID_HANDLE;
  if (failed_) {
    int e = error_;
    abandon();
    return e;
  }
  // The data must be on disk before the name points at it, or a crash could
  // leave an empty file under the old name.
  if (::fchmod(fd_, mode_) != 0 || (durable && ::fsync(fd_) != 0)) {
    int e = dos_error(errno);
    abandon();
    return e;
  }
  if (replace_hook()) replace_hook()("written", target_);
  struct stat sb;
  bool linked = false;
  if (temp_.empty() && ::lstat(target_.c_str(), &sb) != 0 && errno == ENOENT) {
    // A new file gets its final name at once: no moment leaves it under
    // another one. Someone else's file made meanwhile is replaced below.
    int err = link_unnamed(fd_, target_);
    if (err != 0 && err != EEXIST) {
      abandon();
      return dos_error(err);
    }
    linked = err == 0;
  }
  if (temp_.empty() && !linked) {
    // Replacing a file needs a name to rename from. Killed between the link
    // and the rename, the whole file stays under that name: the note tells
    // the next start to remove it.
    for (int attempt = 0;; ++attempt) {
      std::string name = temp_name(dir_of(target_));
      int err = link_unnamed(fd_, name);
      if (err == 0) {
        temp_ = name;
        note_ = note_temporary(temp_);
        break;
      }
      if (err != EEXIST || attempt > 20) {
        abandon();
        return dos_error(err);
      }
    }
  }
  if (!linked) {
    if (replace_hook()) replace_hook()("linked", target_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
      int e = dos_error(errno);
      abandon();
      return e;
    }
  }
  temp_.clear();
  drop_note();
  active_ = false;
  ::flock(fd_, LOCK_UN);
  if (durable) sync_dir(dir_of(target_));
  if (replace_hook()) replace_hook()("renamed", target_);
  return 0;
}

void ReplaceFile::abandon() {
  // A committed file is the target now: only its descriptor is closed.
  if (active_ && !temp_.empty()) ::unlink(temp_.c_str());
  drop_note();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  temp_.clear();
  active_ = false;
}

void ReplaceFile::drop_note() {
  if (!note_.empty()) ::unlink(note_.c_str());
  note_.clear();
}

int ReplaceFile::release_fd() {
  return std::exchange(fd_, -1);
}

int FolderLock::acquire(const std::string& dir) {
  release();
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return dos_error(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int e = errno == EWOULDBLOCK ? DOS_SHARING : dos_error(errno);
    ::close(fd);
    return e;
  }
  fd_ = fd;
  return 0;
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int replace_file(const std::string& target, std::string_view data, bool durable, Links links) {
  ReplaceFile rf;
  if (int e = rf.begin(target, {}, links)) return e;
  if (int e = rf.write(data)) return e;
  return rf.commit(durable);
}

int read_file(const std::string& path, std::string& out) {
  out.clear();
  HostFile f;
  if (int e = f.open(path, false)) return e;
  HostInfo hi = f.info();
  out.resize(static_cast<size_t>(hi.size));
  if (hi.size == 0) return 0;
  // A file that shrinks while read gives what was there.
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::pread(f.fd(), out.data() + got, out.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return DOS_READ_FAULT;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  return 0;
}

bool is_temp_name(std::string_view name) {
  if (name.size() != kTempPrefix.size() + kTempLetters ||
      name.substr(0, kTempPrefix.size()) != kTempPrefix)
    return false;
  for (char c : name.substr(kTempPrefix.size()))
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

void sweep_noted_temporaries() {
  const std::string& dir = notes_dir();
  DIR* d = dir.empty() ? nullptr : ::opendir(dir.c_str());
  if (!d) return;
  int dfd = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    if (!is_temp_name(e->d_name)) continue;
    char buf[PATH_MAX];
    ssize_t n = ::readlinkat(dfd, e->d_name, buf, sizeof buf - 1);
    if (n <= 0) continue;
    std::string temp(buf, static_cast<size_t>(n));
    size_t slash = temp.rfind('/');
    if (slash == std::string::npos || !is_temp_name(std::string_view(temp).substr(slash + 1)))
      continue;
    std::string folder = slash == 0 ? "/" : temp.substr(0, slash);
    int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A temporary file still being written keeps its note.
    bool gone = folder_fd < 0 || remove_left_temporary(folder_fd, temp.c_str() + slash + 1, false);
    if (folder_fd >= 0) ::close(folder_fd);
    if (gone) ::unlinkat(dfd, e->d_name, 0);
  }
  ::closedir(d);
}

void sweep_temporaries(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d))
    if (is_temp_name(e->d_name)) remove_left_temporary(::dirfd(d), e->d_name, true);
  ::closedir(d);
}

void set_replace_hook(ReplaceHook hook) {
  replace_hook() = std::move(hook);
}

}  // namespace bx
