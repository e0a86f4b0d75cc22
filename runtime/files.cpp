#include "runtime/files.h"

#include <map>
#include <memory>

#include "dos/drives.h"
#include "dos/files.h"
#include "dos/printer.h"
#include "platform/error_words.h"
#include "platform/hostfile.h"
#include "runtime/datetime.h"
#include "runtime/error.h"
#include "runtime/rt_part.h"

namespace bx {
namespace {

struct OpenFile {
  bx::ReplaceFile out;
  int error = 0;
};

struct FileServices {
  int ferror = 0;  // the DOS code of the last file operation (FERROR)
  std::map<int, std::unique_ptr<OpenFile>> handles;
  bx::FolderLock run_lock;  // DIR_LOCK's lock on the current folder
};

FileServices& files() {
  return rt_part<FileServices>();
}

int set_ferror(int code) {
  files().ferror = code;
  return code;
}

std::map<int, std::unique_ptr<OpenFile>>& handles() {
  return files().handles;
}

// Raises a failure of the copy service; the caller gives false when the
// handler settles it.
void copy_error(int gencode, int subcode, const char* text, int oscode, std::string_view file,
                const char* operation = "COPY") {
  ErrorRecord r;
  r.gencode = gencode;
  r.oscode = oscode;
  r.subsystem = "BASE";
  r.subcode = subcode;
  r.description = text;
  r.filename = std::string(file);
  r.operation = operation;
  r.can_default = true;
  raise_error(r);
}

bool print_job(std::string_view data, const char* operation) {
  if (int e = set_ferror(dos::print_data(data))) {
    copy_error(EG_PRINT, 2017, e == bx::DOS_NOT_READY ? "Printer not ready" : "Printer error", e,
               "PRN", operation);
    return false;
  }
  return true;
}

}  // namespace

bool FILE(std::string_view name) {
  return dos::file_exists(name);
}

int FERASE(std::string_view name) {
  return set_ferror(dos::erase_file(name)) == 0 ? 0 : -1;
}

bool CMD_COPYFILE(std::string_view src, std::string_view dst) {
  if (dos::is_printer_name(dst)) {
    std::string data;
    if (int e = set_ferror(dos::read_whole(src, data))) {
      copy_error(EG_OPEN, 2012, "Open error", e, src);
      return false;
    }
    return print_job(data, "COPY");
  }
  bool source_failed = false;
  int e = dos::copy_file(src, dst, &source_failed);
  if (e == dos::COPY_SAME_FILE) {
    set_ferror(0);
    return false;
  }
  if (set_ferror(e) == 0) return true;
  if (source_failed)
    copy_error(EG_OPEN, 2012, "Open error", e, src);
  else if (e == bx::DOS_DISK_FULL || e == bx::DOS_WRITE_FAULT)
    copy_error(EG_WRITE, 2016, "Write error", e, dst);
  else
    copy_error(EG_CREATE, 2013, "Create error", e, dst);
  return false;
}

bool FILECOPY(std::string_view src, std::string_view dst) {
  int e = dos::copy_file(src, dst);
  return set_ferror(e == dos::COPY_SAME_FILE ? bx::DOS_ACCESS_DENIED : e) == 0;
}

std::string MEMOREAD(std::string_view name) {
  std::string text;
  if (set_ferror(dos::read_whole(name, text))) text.clear();
  return text;
}

bool MEMOWRIT(std::string_view name, std::string_view text, bool durable) {
  return set_ferror(dos::write_whole(name, text, durable)) == 0;
}

bool MEMOWRIT(std::string_view name, const TextSource& text, bool durable) {
  return set_ferror(dos::write_whole(name, text, durable)) == 0;
}

bool MEMOWRIT_OWN(std::string_view name, std::string_view text, bool durable) {
  return set_ferror(dos::write_whole(name, text, durable, bx::Links::replace)) == 0;
}

int FCREATE(std::string_view name, int /*attr*/) {
  std::string host;
  if (set_ferror(dos::host_path(name, host))) return -1;
  auto f = std::make_unique<OpenFile>();
  int e = f->out.begin(host, {}, bx::Links::replace);
  if (set_ferror(e == bx::DOS_FILE_NOT_FOUND ? bx::DOS_PATH_NOT_FOUND : e)) return -1;
  // DOS handles 0 to 4 are the standard devices.
  int h = 5;
  while (handles().count(h)) ++h;
  handles()[h] = std::move(f);
  return h;
}

int FWRITE(int handle, std::string_view text) {
  auto it = handles().find(handle);
  if (it == handles().end()) {
    set_ferror(bx::DOS_INVALID_HANDLE);
    return 0;
  }
  OpenFile& f = *it->second;
  if (f.error == 0) f.error = f.out.write(text);
  return set_ferror(f.error) == 0 ? static_cast<int>(text.size()) : 0;
}

bool FCLOSE(int handle) {
  auto it = handles().find(handle);
  if (it == handles().end()) {
    set_ferror(bx::DOS_INVALID_HANDLE);
    return false;
  }
  std::unique_ptr<OpenFile> f = std::move(it->second);
  handles().erase(it);
  if (f->error) {
    f->out.abandon();
    set_ferror(f->error);
    return false;
  }
  return set_ferror(f->out.commit()) == 0;
}

int FERROR() {
  return files().ferror;
}

std::string FERROR_TEXT() {
  return files().ferror == 0 ? std::string() : error_text(files().ferror);
}

std::vector<DirEntry> DIRECTORY(std::string_view pattern, std::string_view attrs) {
  std::vector<DirEntry> out;
  for (auto& it : dos::list_dir(pattern, attrs)) {
    DirEntry e;
    e.name = std::move(it.name);
    e.size = it.size;
    e.date = host_date_text(it.mtime);
    e.time = host_time_text(it.mtime);
    e.attr = std::move(it.attr);
    out.push_back(std::move(e));
  }
  return out;
}

std::string CURDIR(std::string_view drive) {
  char letter = drive.empty() ? dos::current_drive() : drive[0];
  if (!dos::drive_mapped(letter)) return {};
  return dos::current_dir(letter);
}

int64_t DISKSPACE(int drive) {
  return dos::free_space(drive);
}

int FT_MKDIR(std::string_view path) {
  return dos::make_dir(path);
}
int FT_MKDIR() {
  return 99;
}
int FT_RMDIR(std::string_view path) {
  return dos::remove_dir(path);
}
int FT_RMDIR() {
  return 99;
}

bool ISPRINTER() {
  return dos::printer_ready();
}

bool PRINT_TEXT(std::string_view text) {
  return print_job(text, "PRINT");
}

bool DIR_LOCK() {
  return files().run_lock.acquire(".") != bx::DOS_SHARING;
}

void DIR_UNLOCK() {
  files().run_lock.release();
}

}  // namespace bx
