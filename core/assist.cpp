#include "core/assist.h"

#include "core/batchfiles.h"
#include "native/sysinfo.h"
#include "runtime/files.h"

namespace bx {
namespace {

// A file's section: its tag and text, or a line saying it is missing.
std::string file_section(const char* tag, const char* file, const char* missing) {
  if (!FILE(file)) return missing;
  return std::string(tag) + "\r\n" + MEMOREAD(file);
}

}  // namespace

std::string ASSIST_TEXT() {
  const std::string gap = "\r\n\r\n";
  return file_section("AX.B :", "C:\\AUTOEXEC.BAT", "No AUTOEXEC.BAT located!") + gap +
         file_section("CF.S :", "C:\\CONFIG.SYS", "No CONFIG.SYS located!") + gap +
         "Location: " + GET_DR() + ":\\" + CURDIR() + gap + "System: " + STATS() + gap +
         file_section("MN.B :", MENU_BAT, "No MENU.BAT located!") + gap +
         file_section("BX.C :", "BRAXOLIN.CFG", "No BRAXOLIN.CFG located!") + "\r\n";
}

}  // namespace bx
