#pragma once
// File services in the xBase manner over DOS paths ("C:\DOS\EDIT.COM",
// relative names in the current directory, any case). Whole-file writes go
// through a temporary file and a rename, so a failed write leaves the old
// file as it was. Note: FILE is a function here, so code in namespace bx that
// includes this header names the C stream type as std::FILE.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

// Whether a file (not a folder) exists; wildcards "*" and "?" allowed.
bool FILE(std::string_view name);
// Erases a file: 0, or -1 with FERROR() telling why.
int FERASE(std::string_view name);
// Copies a file, replacing the target whole; the target "PRN" prints it.
// A source that cannot be opened, a target that cannot be created, a write
// that fails and a full disk are run-time errors (raise_error with the DOS
// code). True only when the copy is complete, so that a Move erases its
// source only then; a file copied onto itself (the same file under another
// spelling) is left alone and gives false.
bool CMD_COPYFILE(std::string_view src, std::string_view dst);
// The same copy without the run-time error: false (FERROR() tells why)
// when it failed, the source and any former target unchanged.
bool FILECOPY(std::string_view src, std::string_view dst);
// The whole text of a file; a file that does not exist gives "".
std::string MEMOREAD(std::string_view name);
// Writes a file whole; false (FERROR() tells why) when it could not be
// written, in which case the former file is unchanged.
// A file that is made anew at every start need not wait for the disk
// (durable false): a reader still sees the old or the new file whole.
bool MEMOWRIT(std::string_view name, std::string_view text, bool durable = true);
// MEMOWRIT for a text that hands its pieces, in order, to the function it
// is given: a large text is never copied whole.
using TextSource = std::function<void(const std::function<void(std::string_view)>&)>;
bool MEMOWRIT(std::string_view name, const TextSource& text, bool durable = true);
// MEMOWRIT for a file the system owns and rewrites (a batch file, the
// configuration): a symbolic link in its place is replaced, never written
// through.
bool MEMOWRIT_OWN(std::string_view name, std::string_view text, bool durable = true);

// Low-level files: a file made with FCREATE appears, whole, at FCLOSE; a
// write that failed makes FCLOSE drop it and return false, leaving any
// former file unchanged. FCREATE gives -1 on failure. The files made this
// way are the system's own: a symbolic link in their place is replaced.
int FCREATE(std::string_view name, int attr = 0);
// Bytes written (fewer on failure, FERROR() telling why).
int FWRITE(int handle, std::string_view text);
bool FCLOSE(int handle);
// DOS error code of the last file operation, 0 when it succeeded.
int FERROR();
// The last file operation's failure as the host words it, with the DOS
// code after the words ("Permission denied (DOS Error 5)"); "" when it
// succeeded.
std::string FERROR_TEXT();

struct DirEntry {
  std::string name;  // the host name, untouched (UTF-8)
  int64_t size = 0;
  std::string date;  // mm/dd/yy
  std::string time;  // hh:mm:ss
  std::string attr;  // letters of R, H, D, A
};
// Directory listing: a pattern ("*.*", "C:\DOS\*.BAT") and attribute
// filter letters ("D" folders, "H" hidden, "S" system; plain files always).
std::vector<DirEntry> DIRECTORY(std::string_view pattern = "*.*", std::string_view attrs = {});
// Current directory of a drive ("" for the current drive) without drive
// and leading backslash; "" at the root and for an unmapped drive.
std::string CURDIR(std::string_view drive = {});
// Free bytes of a drive (0 the current one, 1 A:, 3 C:); 0 when unmapped.
int64_t DISKSPACE(int drive = 0);

// The directory kit: 0 when done, else the DOS code (3 path not found, 5
// access denied, also for an existing or non-empty folder, 16 current
// directory); 99 without a path.
int FT_MKDIR(std::string_view path);
int FT_MKDIR();
int FT_RMDIR(std::string_view path);
int FT_RMDIR();

// Whether the printer PRN is ready.
bool ISPRINTER();
// Sends text to the printer PRN as one print job. A printer that is not
// ready or fails is the print error; false when the handler settles it.
bool PRINT_TEXT(std::string_view text);

// Claims the current directory for this run: an advisory lock that a
// second run in the same directory cannot get (false then). Held until
// DIR_UNLOCK or the end of the process.
bool DIR_LOCK();
void DIR_UNLOCK();

}  // namespace bx
