#include "platform/error_words.h"

#include <locale.h>

#include <cerrno>
#include <cstring>

#include "platform/hostfile.h"

namespace bx {
namespace {

thread_local int g_last_error = 0;

std::string strerror_c(int err) {
  // The C locale: English, whatever LC_MESSAGES says.
  static locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  if (c_locale == static_cast<locale_t>(nullptr)) return std::strerror(err);
  return strerror_l(err, c_locale);
}

// The failure a DOS code stands for most often, or 0 for a code of DOS's
// own that no errno value gives.
int usual_errno(int dos_code) {
  switch (dos_code) {
    case DOS_FILE_NOT_FOUND:
    case DOS_PATH_NOT_FOUND:
      return ENOENT;
    case DOS_TOO_MANY_FILES:
      return EMFILE;
    case DOS_ACCESS_DENIED:
      return EACCES;
    case DOS_INVALID_HANDLE:
      return EBADF;
    case DOS_CURRENT_DIR:
      return EBUSY;
    case DOS_WRITE_FAULT:
    case DOS_READ_FAULT:
      return EIO;
    case DOS_DISK_FULL:
      return ENOSPC;
    case DOS_FILE_EXISTS:
      return EEXIST;
    default:
      return 0;
  }
}

}  // namespace

void note_host_error(int err) {
  g_last_error = err;
}

std::string error_words(int dos_code) {
  // A full disk and a file-size limit alike.
  if (dos_code == DOS_DISK_FULL) return "The disk is full";
  if (g_last_error != 0 && dos_error(g_last_error) == dos_code) return strerror_c(g_last_error);
  if (int err = usual_errno(dos_code)) return strerror_c(err);
  switch (dos_code) {
    case DOS_NOT_READY:
      return "Drive not ready";
    case DOS_SHARING:
      return "In use by another program";
    default:
      return "General failure";
  }
}

std::string error_text(int dos_code) {
  return error_words(dos_code) + " (DOS Error " + std::to_string(dos_code) + ")";
}

}  // namespace bx
