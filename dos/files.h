#pragma once
// DOS file services over the drive map: every path is a DOS path (drive,
// backslashes, any case), every result a DOS error code (0 when done). An
// unmapped drive is a drive with no disk in it: it lists nothing, has no
// free space and reports "not ready" (21) to anything that needs it. Host
// names are UTF-8 and are passed through untouched.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hostfile.h"

namespace bx::dos {

// The host path of a DOS path; 0, or DOS_NOT_READY for an unmapped drive.
int host_path(std::string_view dospath, std::string& host);

// Whether a file (not a folder) exists; the name may hold "*" and "?".
bool file_exists(std::string_view dospath);
int read_whole(std::string_view dospath, std::string& out);
// Writes a file whole through a temporary file and a rename (durable: the
// data reaches the disk before the rename; links as in ReplaceFile).
int write_whole(std::string_view dospath, std::string_view data, bool durable = true,
                Links links = Links::follow);
// The pieces of data that a source hands to its sink, in order.
using PieceSink = std::function<void(std::string_view)>;
using PieceSource = std::function<void(const PieceSink&)>;
// write_whole for data made piece by piece, never held whole.
int write_whole(std::string_view dospath, const PieceSource& data, bool durable = true,
                Links links = Links::follow);
// Copies a file (the target, replaced whole, keeps the source's
// permissions and time stamp). source_failed tells whether the source was
// the cause of a failure. A file copied onto itself (the same host file
// under another spelling) is left alone and gives COPY_SAME_FILE.
constexpr int COPY_SAME_FILE = -1;
int copy_file(std::string_view src, std::string_view dst, bool* source_failed = nullptr);
int erase_file(std::string_view dospath);
// For a file that must not keep its old content when it cannot be replaced
// (on a full disk): writes data over it in place (over its old bytes when
// data is no longer, else in the room they free), or else leaves it empty; a symbolic link in its
// place, or a file that cannot even be emptied, is removed. kNothing when there was no file (a
// folder in its place is left alone).
enum class Overwritten { kNothing, kWritten, kEmptied, kRemoved, kFailed };
Overwritten overwrite_in_place(std::string_view dospath, std::string_view data);
int make_dir(std::string_view dospath);
// DOS_ACCESS_DENIED for a folder that is not empty, DOS_CURRENT_DIR for
// the current folder of any drive.
int remove_dir(std::string_view dospath);
// Free bytes on a drive (0: the current one, 1: A:); 0 when unmapped.
int64_t free_space(int drive);

struct DirItem {
  std::string name;
  int64_t size = 0;
  int64_t mtime = 0;  // seconds since the epoch
  std::string attr;   // letters of R, H, D, A
};
// Entries matching a pattern ("C:\DOS\*.*", "*.BAT", "X?.TXT"), matched
// without regard to case, "*.*" matching every name. Plain files are always
// included; filter letters "D" add folders, "H" hidden entries (names
// beginning "."), "S" system files (there are none). "." and ".." come
// first inside a folder when folders are asked for, never at a drive's root.
// Our own temporary files are never listed.
std::vector<DirItem> list_dir(std::string_view pattern, std::string_view filter);
// The same entries in the folder's own order, handed to fn one at a time
// (a caller that keeps them in its own form builds no second list).
void each_dir_item(std::string_view pattern, std::string_view filter,
                   const std::function<void(DirItem&)>& fn);

// The names of the plain files a pattern matches (no folders, no hidden
// names, none of our temporary files), in the folder's order: what FOR
// walks over. A file is looked at beyond its folder entry only when the
// entry does not tell whether it is a folder.
std::vector<std::string> file_names(std::string_view pattern);

// DOS-style name matching ("*" and "?", without regard to case; "NAME.*"
// also matches "NAME").
bool name_matches(std::string_view pattern, std::string_view name);

}  // namespace bx::dos
