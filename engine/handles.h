#pragma once
// The files DOS programs have open: DOS's system file table, whose entries
// the handles of each program (its job file table in the PSP) point at. An
// entry is a device (the console, NUL, the printer) or a host file
// descriptor: a file a program opened, or the interpreter's redirection of
// standard input or output.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/dos_names.h"

namespace bx::engine {

struct OpenFile {
  Device device = Device::kNone;  // kNone: a host file descriptor
  int fd = -1;
  int refs = 0;
  uint8_t mode = 2;   // access: 0 read, 1 write, 2 both
  std::string name;   // the DOS name it was opened by
  std::string host;   // the host path ("" for a redirection)
  uint8_t drive = 2;  // 0 = A:
  bool written = false;
  bool raw = false;  // the console in raw mode (IOCTL)
};

class FileTable {
 public:
  // The largest table DOS allows (FILES=255).
  static constexpr int kMaxFiles = 255;

  FileTable() = default;
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // A new entry with one reference; -1 when the table is full (the host fd,
  // if any, is then closed).
  int add(OpenFile f);
  OpenFile* get(int index);
  void retain(int index);
  // Drops a reference; the host fd closes with the last. 0, or the DOS code
  // of a failed close.
  int release(int index);

 private:
  std::vector<std::optional<OpenFile>> files_;
};

}  // namespace bx::engine
