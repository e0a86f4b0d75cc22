#include "native/sysinfo.h"

#include "dos/drives.h"
#include "runtime/rt_state.h"

namespace bx {
namespace {
int g_major = 6;
int g_minor = 22;
}  // namespace

int ADAPTER() {
  Terminal* t = rt_terminal();
  return t && t->has_colour() ? 3 : 0;
}

int COUNT_DR() {
  return dos::hard_disk_count();
}

bool DOSVER() {
  return g_major > 3 || (g_major == 3 && g_minor >= 30);
}

void set_dos_version(int major, int minor) {
  g_major = major;
  g_minor = minor;
}

std::string STATS() {
  std::string s = "0.xx 80086";
  s[0] = static_cast<char>('0' + g_major % 10);
  // Every processor this runs on counts as an 80486 or later.
  s[7] = '4';
  return s;
}

std::string GET_DR(std::optional<std::string> drive) {
  if (drive && !drive->empty()) dos::set_current_drive((*drive)[0]);
  return std::string(1, dos::current_drive());
}

}  // namespace bx
