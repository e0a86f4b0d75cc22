#pragma once
// DOS drives over host folders. BRAXOLIN_DRIVES maps letters to folders
// ("C=/home/ann;D=/"); unset, C: is the home folder and D: is "/". A DOS
// path maps to its drive's folder plus its components, each looked up
// without regard to case (an exact match wins); components that do not
// exist yet keep the name as given. The current drive and directory are the
// process's working directory; DOS's per-drive current directories are kept
// here for the drives that are not current.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::dos {

// Sets up the map from a drive list such as "C=/home/ann;D=/" (nullptr:
// the defaults over home) and the current drive from the working directory.
// Returns false, with a message naming the folder and BRAXOLIN_DRIVES, when
// the working directory lies outside every mapped drive, and with a message
// naming HOME and BRAXOLIN_DRIVES when there is neither a map nor a home
// folder (nothing is set up then).
bool init_drives(const char* map, const char* home, std::string* error);
// The same from the environment (BRAXOLIN_DRIVES, HOME).
bool init_drives_from_env(std::string* error);

// Host folder of a drive letter (either case); empty when unmapped.
std::string drive_root(char letter);
bool drive_mapped(char letter);
// Highest mapped drive letter from C: upward, as a count above B: (so that
// "B" advanced by it is the last mapped drive); 0 when none is mapped.
int hard_disk_count();

char current_drive();
// Current directory of a drive (0: the current one) without drive letter
// and leading backslash, "" at the root ("DOS\UTIL").
std::string current_dir(char drive = 0);
// Makes the drive current (its current directory becomes the working
// directory). False for an unmapped drive or one whose folder is gone.
bool set_current_drive(char letter);
// Changes the current directory of the path's drive (the working directory
// when that drive is current). 0 on success, else DOS error 3.
int change_dir(std::string_view dospath);

// Keeps the current drive and every drive's current directory, and puts
// them back when it ends: around a batch file run inside this process,
// whose drive lines and CD must not move the caller.
class DriveStateKeeper {
 public:
  DriveStateKeeper();
  ~DriveStateKeeper();
  DriveStateKeeper(const DriveStateKeeper&) = delete;
  DriveStateKeeper& operator=(const DriveStateKeeper&) = delete;

 private:
  char drive_;
  std::vector<std::vector<std::string>> dirs_;
};

// Host path of a DOS path; nullopt for an unmapped drive.
std::optional<std::string> to_host(std::string_view dospath);
// Absolute DOS form of a DOS path relative to the current drive and
// directories ("X:\DIR\FILE", components as given, "." and ".." folded).
std::string full_path(std::string_view dospath);
// DOS path of an absolute host path inside a mapped drive (the most
// specific drive wins); nullopt outside every drive.
std::optional<std::string> to_dos(std::string_view hostpath);

// Splits a DOS path into drive letter (0 when none), whether it starts at
// the root, and its components.
struct DosPathParts {
  char drive = 0;
  bool absolute = false;
  std::vector<std::string> parts;
};
DosPathParts split_dos_path(std::string_view dospath);
// Whether a text looks like a DOS path with a drive ("X:\..." or "X:").
bool is_dos_drive_path(std::string_view text);

}  // namespace bx::dos
