#pragma once
// System facts: display adapter, hard disks, DOS version, processor class,
// current drive.
#include <optional>
#include <string>

namespace bx {

// 0 for a monochrome adapter (a terminal without colour, or NO_COLOR set),
// else 3.
int ADAPTER();
// Number of hard disks: the highest mapped drive from C: upward, counted
// above B:.
int COUNT_DR();
// True when the DOS version is 3.30 or later. This system stands in for
// DOS 6.22; set_dos_version() lets tests see an older one.
bool DOSVER();
void set_dos_version(int major, int minor);
// "6.xx 80486": DOS major version digit and processor class.
std::string STATS();
// With a letter, first makes that drive current; then the current drive
// letter.
std::string GET_DR(std::optional<std::string> drive = std::nullopt);

}  // namespace bx
