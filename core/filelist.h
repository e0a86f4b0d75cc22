#pragma once
// The folder list shared by the file browser (TREE) and the file picker
// (DIRMENU): drive lines A: to the last drive, then the folder's
// subfolders, then its files; moving into drives and folders; and the cut
// forms in which host names (UTF-8) appear on the CP437 screen. A path here
// is a DOS folder path with a trailing backslash ("C:\DOS\UTIL\") whose
// components are the host's names, untouched.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/achoice.h"
#include "runtime/files.h"

namespace bx {

// A folder or file of a list. Its line is made when it is shown: a folder
// of 100,000 files shows a dozen of them, and the date and time text of
// the others is never needed.
struct ListEntry {
  std::string name;   // the host name, untouched (UTF-8)
  int64_t size = 0;   // 0 for a folder
  int64_t mtime = 0;  // seconds since the epoch
  char attr[4] = {};  // letters of R, H, D, A
};

struct FileList {
  int drives = 0;                  // lines 1 to drives are drive lines
  std::vector<ListEntry> entries;  // behind the folder and file lines
  int folders = 0;                 // entries 1 to folders are folders
  int files = 0;
  int64_t bytes = 0;        // sum of the listed files' sizes
  bool attributes = false;  // file lines end in the attribute letters
  int lines() const { return drives + static_cast<int>(entries.size()); }
};

// The number of drive lines: A: up to LASTDRIVE.
int drive_count();

// Lists a folder. Hidden folders never appear; hidden files only with
// hidden_files. With attributes the file lines end in the attribute
// letters. A folder that cannot be listed gives the drive lines alone.
FileList list_folder(std::string_view path, bool hidden_files, bool attributes);

// The line the picker starts on (from 1) and its row in a window of
// `rows` rows (from 0): the first folder or file below the drive lines, or,
// with none, the line of the path's own drive.
struct StartLine {
  int line = 1;
  int row = 0;
};
StartLine start_line(const FileList& list, std::string_view path, int rows = 12);

// The CP437 text of line n (from 1).
std::string line_text(const FileList& list, int n);
// The lines for the list picker, made as it shows them.
AchoiceItems list_items(const FileList& list);

// Whether line n (from 1) is a drive line, a folder line or a file line.
bool is_drive_line(const FileList& list, int n);
bool is_folder_line(const FileList& list, int n);
// The entry behind a folder or file line.
const ListEntry& entry_of(const FileList& list, int n);

// "C:\".
std::string root_path(char drive);
// The path a drive line opens: the drive's current folder.
std::string drive_path(char drive);
// The path a folder line opens: ".." the parent, "." the drive's root,
// any other name the subfolder.
std::string folder_path(std::string_view path, std::string_view name);

// A size right-aligned in `width` columns: in bytes, or when they do not
// fit in K, M, G ... (units of 1024, rounded up).
std::string size_text(int64_t bytes, int width);
// A host name as the screen shows it in `width` columns: CP437, and when
// it is longer, cut with "~" in the last column.
std::string shown_name(std::string_view name, int width);
// A path as the screen shows it in `width` columns: CP437, and when it is
// longer, its end behind "...".
std::string shown_path(std::string_view path, int width);

// Draws the frame of a list box in BRFORELO / BRBACKLO with its shadow, the
// separator below the title row and "Reading files ..." in the title row.
void draw_list_frame(int top, int left, int bottom, int right, const std::string& title_color);

// Writes the mouse hot spots of a list window: one per visible row
// (codes 201 up), and the arrows beside it for PgUp and PgDn.
void list_hot_spots(int top, int left, int width, int rows, int lines, int arrow_col);

}  // namespace bx
