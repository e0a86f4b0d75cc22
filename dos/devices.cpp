#include "dos/devices.h"

#include "platform/ascii_case.h"
#include "platform/serial.h"

namespace bx::dos {

std::optional<Device> dos_device(std::string_view name) {
  size_t cut = name.find_last_of("\\/");
  if (cut == std::string_view::npos && name.size() >= 2 && name[1] == ':') cut = 1;
  std::string_view base = cut == std::string_view::npos ? name : name.substr(cut + 1);
  while (!base.empty() && (base.back() == ':' || base.back() == ' ')) base.remove_suffix(1);
  if (size_t dot = base.find('.'); dot != std::string_view::npos) base = base.substr(0, dot);
  std::string n = ascii_upper(base);
  if (n == "NUL") return Device{Device::Kind::kNul, 0, n};
  if (n == "CON") return Device{Device::Kind::kConsole, 0, n};
  if (n == "PRN" || n == "LPT1" || n == "LPT2" || n == "LPT3")
    return Device{Device::Kind::kPrinter, 0, n};
  if (n == "AUX") return Device{Device::Kind::kSerial, 1, n};
  if (n.size() == 4 && n.compare(0, 3, "COM") == 0 && n[3] >= '1' && n[3] <= '4')
    return Device{Device::Kind::kSerial, n[3] - '0', n};
  return std::nullopt;
}

std::string serial_host_path(const Device& device) {
  return serial_device(device.port);
}

}  // namespace bx::dos
