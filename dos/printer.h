#pragma once
// The printer device PRN. BRAXOLIN_PRN names a host file to append to, or
// "|command args" to pipe into (the command is run directly, never through
// a shell). Unset, PRN is "|lp" when the host has a default printer
// (lpstat -d names one), else there is no printer and it is not ready.
#include <string>
#include <string_view>
#include <vector>

namespace bx::dos {

struct PrinterTarget {
  enum Kind { kNone, kFile, kPipe } kind = kNone;
  std::string file;               // kFile: host path
  std::vector<std::string> argv;  // kPipe: the command and its arguments
};

// Where PRN goes now (reads the environment, may ask lpstat).
PrinterTarget printer_target();
// Whether printing would work: a file that can be appended to, or a
// command that can be found.
bool printer_ready();
// Sends data to the printer; 0, DOS_NOT_READY when there is none or it
// cannot be started, DOS_WRITE_FAULT when printing failed.
int print_data(std::string_view data);

// Whether a DOS file name stands for the printer ("PRN", "LPT1", with or
// without a colon, any case).
bool is_printer_name(std::string_view name);

}  // namespace bx::dos
