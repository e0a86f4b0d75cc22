#pragma once
// Host files below the DOS services: DOS error codes for host errors, open
// files with advisory locks, and whole-file replacement through a temporary
// file and a rename (so that a crash at any moment leaves the old or the new
// file whole, never a mix).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace bx {

// DOS error codes the system shows or acts on.
enum DosError : int {
  DOS_OK = 0,
  DOS_FILE_NOT_FOUND = 2,
  DOS_PATH_NOT_FOUND = 3,
  DOS_TOO_MANY_FILES = 4,
  DOS_ACCESS_DENIED = 5,
  DOS_INVALID_HANDLE = 6,
  DOS_CURRENT_DIR = 16,
  DOS_NOT_READY = 21,
  DOS_WRITE_FAULT = 29,
  DOS_READ_FAULT = 30,
  DOS_GENERAL_FAILURE = 31,
  DOS_SHARING = 32,
  DOS_DISK_FULL = 39,
  DOS_FILE_EXISTS = 80,
};

// The DOS code of a host errno value.
int dos_error(int err);

// A write past the file-size limit (ulimit -f, prlimit --fsize) fails as on
// a full disk (DOS code 39) instead of ending the program by SIGXFSZ, which
// would leave the terminal unusable and the failure unsaid: every program
// of the system calls this first. The programs it starts get the default
// back (platform/child.h).
void size_limit_as_full_disk();

struct HostInfo {
  bool exists = false;
  bool dir = false;
  int64_t size = 0;
  int64_t mtime_ns = 0;  // modification time, nanoseconds since the epoch
  uint32_t mode = 0;
  uint64_t device = 0;
  uint64_t inode = 0;
  bool same_file(const HostInfo& o) const {
    return exists && o.exists && device == o.device && inode == o.inode;
  }
};
HostInfo host_info(const std::string& path);

// An open host file. Locks are advisory and belong to this open file (two
// opens in one process exclude each other as two processes do).
class HostFile {
 public:
  HostFile() = default;
  ~HostFile();
  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&& other) noexcept;
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;

  // 0 or the DOS code.
  int open(const std::string& path, bool write);
  // Takes a shared or an exclusive lock without waiting (or changes the
  // one held); 0, or DOS_SHARING when another open file holds a
  // conflicting lock.
  int lock(bool exclusive) { return lock_fd(fd_, exclusive); }
  static int lock_fd(int fd, bool exclusive);
  // Adopts an open descriptor (for example a replacement file).
  void adopt(int fd, std::string path);
  void close();

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  HostInfo info() const;

  // Whole reads and writes at an offset: 0 or the DOS code (a short read is
  // DOS_READ_FAULT).
  int read_at(void* buf, size_t len, int64_t offset) const;
  int write_at(const void* buf, size_t len, int64_t offset);
  int sync();
  int truncate(int64_t size);

 private:
  int fd_ = -1;
  std::string path_;
};

// What a whole-file write does with a target that is a symbolic link.
enum class Links {
  // A user's file: the file the link names is replaced, the link stays.
  follow,
  // A file the system owns and rewrites (an index, a batch file, the
  // configuration, the log): the link itself is replaced by the new file,
  // so that a link planted in its place cannot make the system overwrite a
  // file elsewhere.
  replace,
};

// Replaces a host file whole: begin() makes a temporary file in the
// target's folder, write() fills it, commit() syncs it, gives it the
// target's permissions and renames it over the target. Abandoned (or
// destroyed before commit) it leaves the target untouched and removes
// itself.
//
// The temporary file has no name while it is written where the host allows
// it (O_TMPFILE): a process killed meanwhile leaves nothing behind. A new
// file then gets its final name directly. One that replaces a file gets a
// short name of fixed length (".bxtmp.XXXXXX", which fits beside a target
// of any length) just before the rename, or for the whole write on a host
// without unnamed files. It is locked (flock) while in use. A named one
// that a killed run left behind is removed by sweep_temporaries() in its
// folder, and, wherever it is, by sweep_noted_temporaries() at the next
// start, as each run notes the names it gives in a folder of the user's.
class ReplaceFile {
 public:
  ReplaceFile() = default;
  ~ReplaceFile();
  ReplaceFile(const ReplaceFile&) = delete;
  ReplaceFile& operator=(const ReplaceFile&) = delete;

  // 0 or the DOS code. keep_mode_of: a file whose permissions the result
  // takes (default: the target's, else those of a new file).
  int begin(const std::string& target, const std::string& keep_mode_of = {},
            Links links = Links::follow);
  int write(std::string_view data);
  // durable: the data reaches the disk before the rename (a file that can
  // be rebuilt at will, such as an index, may skip that).
  int commit(bool durable = true);
  void abandon();
  // The temporary file, open for reading and writing (for a lock taken
  // before the rename, so that the new file is never seen unlocked). The
  // caller may take it over with release_fd() after commit.
  int fd() const { return fd_; }
  int release_fd();
  const std::string& target() const { return target_; }

 private:
  void drop_note();

  int fd_ = -1;
  std::string temp_;  // empty while the temporary file has no name
  std::string note_;  // the note of a named temporary file
  std::string target_;
  uint32_t mode_ = 0;
  bool active_ = false;
  bool failed_ = false;
  int error_ = 0;
};

// An exclusive lock on a folder, held while the object lives (two locks in
// one process exclude each other as two processes do).
class FolderLock {
 public:
  FolderLock() = default;
  ~FolderLock() { release(); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  // 0, DOS_SHARING when another holds the folder, or another DOS code.
  int acquire(const std::string& dir);
  void release();

 private:
  int fd_ = -1;
};

// Writes a whole file through ReplaceFile; 0 or the DOS code.
// durable as in ReplaceFile::commit.
int replace_file(const std::string& target, std::string_view data, bool durable = true,
                 Links links = Links::follow);

// Whether a host name is one of our temporary files (".bxtmp." and six
// letters or digits); listings leave them out.
bool is_temp_name(std::string_view name);
// Removes the temporary files of a folder that a killed run left behind:
// ours by name, older than this run, not locked by a live writer, owned by
// this user. ReplaceFile does this once per folder and run, the first time
// it writes there.
void sweep_temporaries(const std::string& dir);
// Removes the named temporary files that killed runs noted and left
// behind, in any folder (not those still being written). Run at start-up.
void sweep_noted_temporaries();
// Reads a whole file; 0 or the DOS code.
int read_file(const std::string& path, std::string& out);

// Test seam: called at each step of a replacement: "begun" when the
// temporary file is made, "written" when it is complete and synced,
// "linked" when it has its temporary name (only when it replaces a file)
// and "renamed" once it is the target. A hook that throws stands for a
// crash at that moment.
using ReplaceHook = std::function<void(std::string_view stage, const std::string& target)>;
void set_replace_hook(ReplaceHook hook);

}  // namespace bx
