#pragma once
// The file browser: the left half of the file handler.
#include <string>
#include <string_view>

namespace bx {

// Shows one folder at a time (a line per drive, the subfolders, the files
// with size, date, time and attributes, and below them the file count,
// the bytes used and the drive's free space) and lets the user move among
// drives and folders, make and remove folders and pick a file. Returns the
// picked file's full path (the current path and the name), or "" when the
// browser was left without a file; LASTKEY() tells how it was left (Esc:
// the user leaves the file handler). Picking a file sets OOPS_DIR() to the
// file's folder.
std::string TREE();

// The file handler's folder for DOS commands: the folder of the last file
// the browser returned ("C:\DOS\"), or "" before one was returned.
std::string& OOPS_DIR();
// The browser's current path, kept from one visit to the next for the
// whole run ("" before the first visit, which starts at the root of the
// current drive). Every visit starts on the entry highlighted when the
// last one ended, or on the one that took its place.
std::string& tree_path();

// Run File and DOS Command end the run; the batch file that brings the
// file handler back sets this variable to browser_place(), and the next
// run hands it to resume_browser(), so that the browser opens where it
// was.
inline constexpr const char* BROWSE_VARIABLE = "BRAXOLIN_BROWSE";
// The browser's folder and highlighted entry ("C:\DOS\EDIT.COM", or the
// folder alone).
std::string browser_place();
// The browser as before its first visit of a run.
void forget_browser();
// Opens the next visit there (the form browser_place() gives, quoted or
// not); anything else is left alone.
void resume_browser(std::string_view at);

}  // namespace bx
