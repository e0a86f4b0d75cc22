// VER, VOL, DATE, TIME, BREAK, VERIFY, CHCP, CTTY and TRUENAME. The date
// and the time belong to the host system, so they are shown but never set;
// BREAK and VERIFY keep their setting for show, as checking is always on
// here; the code page is 437 and the console stays the console.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "command/internal.h"
#include "dos/devices.h"
#include "dos/drives.h"
#include "platform/ascii_case.h"

namespace bx::dos {
namespace {

struct tm now() {
  time_t t = time(nullptr);
  struct tm tm;
  localtime_r(&t, &tm);
  return tm;
}

char drive_arg(std::string_view args) {
  std::vector<std::string> words;
  split_switches(args, &words);
  if (words.empty()) return current_drive();
  const std::string& w = words[0];
  if (w.size() == 2 && w[1] == ':')
    return static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
  return 0;
}

// BREAK and VERIFY: on or off, said the DOS way.
void on_off(const CommandIo& io, std::string_view args, const char* name, bool& state) {
  std::vector<std::string> words;
  split_switches(args, &words);
  if (words.empty()) {
    io.line(std::string(name) + " is " + (state ? "on" : "off"));
    return;
  }
  std::string w = ascii_upper(words[0]);
  if (w == "ON" || w == "OFF")
    state = w == "ON";
  else
    io.message("Must specify ON or OFF");
}

bool g_break_on = false;
bool g_verify_on = false;

}  // namespace

void volume_lines(const std::function<void(std::string_view)>& line, char drive) {
  // A serial number that stays the same for a folder from run to run.
  uint32_t hash = 2166136261u;
  for (char c : drive_root(drive)) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char buf[64];
  std::snprintf(buf, sizeof buf, " Volume in drive %c has no label", drive);
  line(buf);
  std::snprintf(buf, sizeof buf, " Volume Serial Number is %04X-%04X", hash >> 16, hash & 0xFFFF);
  line(buf);
}

void cmd_ver(const CommandIo& io, std::string_view) {
  io.line();
  io.line("BXCMD Version " BX_VERSION " (the batch language of MS-DOS 6.22)");
  io.line();
}

void cmd_vol(const CommandIo& io, std::string_view args) {
  char drive = drive_arg(args);
  if (drive == 0 || !drive_mapped(drive)) {
    io.message("Invalid drive");
    return;
  }
  io.line();
  volume_lines([&](std::string_view text) { io.line(text); }, drive);
}

void cmd_date(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words;
  split_switches(args, &words);
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  struct tm tm = now();
  char buf[64];
  std::snprintf(buf, sizeof buf, "Current date is %s %02d-%02d-%04d", kDays[tm.tm_wday % 7],
                tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
  io.line(buf);
  if (!words.empty()) io.message("The date is the host system's and cannot be set here");
}

void cmd_time(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words;
  split_switches(args, &words);
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  struct tm tm = now();
  int hour = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "Current time is %2d:%02d:%02d.%02ld%c", hour, tm.tm_min,
                tm.tm_sec, ts.tv_nsec / 10000000, tm.tm_hour < 12 ? 'a' : 'p');
  io.line(buf);
  if (!words.empty()) io.message("The time is the host system's and cannot be set here");
}

void cmd_break(const CommandIo& io, std::string_view args) {
  on_off(io, args, "BREAK", g_break_on);
}

void cmd_verify(const CommandIo& io, std::string_view args) {
  on_off(io, args, "VERIFY", g_verify_on);
}

void cmd_chcp(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words;
  split_switches(args, &words);
  if (words.empty())
    io.line("Active code page: 437");
  else if (words[0] != "437")
    io.message("Invalid code page");
}

void cmd_ctty(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words;
  split_switches(args, &words);
  auto dev = dos_device(words[0]);
  if (!dev) {
    io.message("Invalid device");
  } else if (dev->kind != Device::Kind::kConsole) {
    // A console moved to a serial line would leave this terminal without
    // its keyboard: refused, as bxcmd's console is the terminal it runs in.
    io.message("CTTY " + dev->name + " is not supported: the console stays CON");
  }
}

void cmd_truename(const CommandIo& io, std::string_view args) {
  std::vector<std::string> words;
  split_switches(args, &words);
  std::string name = words.empty() ? std::string(".") : words[0];
  if (auto dev = dos_device(name)) {
    io.line(std::string(1, current_drive()) + ":/" + dev->name);
    return;
  }
  std::string full = full_path(name);
  if (!drive_mapped(full[0])) {
    io.message("Invalid drive");
    return;
  }
  // The folders and the file in the case they have on the disk.
  auto host = to_host(full);
  auto dos = host ? to_dos(*host) : std::nullopt;
  io.line(dos ? *dos : full);
}

}  // namespace bx::dos
