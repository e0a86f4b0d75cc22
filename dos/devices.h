#pragma once
// The DOS devices a name can stand for: NUL, CON, PRN, LPT1 to LPT3, AUX
// and COM1 to COM4. As on DOS they are found in any case, with or without
// a colon, an extension or a folder before them ("nul", "LPT1:",
// "C:\TEMP\NUL.TXT"), and never become files on the disk.
#include <optional>
#include <string>
#include <string_view>

namespace bx::dos {

struct Device {
  enum class Kind { kNul, kConsole, kPrinter, kSerial };
  Kind kind = Kind::kNul;
  int port = 0;      // kSerial: 1 to 4 (AUX is COM1)
  std::string name;  // as DOS names it: "NUL", "CON", "PRN", "LPT2", "COM1"...
};
// The device a DOS name stands for; nullopt for a file name.
std::optional<Device> dos_device(std::string_view name);

// The host file a serial device is read and written through
// (platform/serial.h: /dev/ttyS0 or what BRAXOLIN_COMn names).
std::string serial_host_path(const Device& device);

}  // namespace bx::dos
