#pragma once
// Reading a batch file the way COMMAND did: one line at a time from a byte
// offset, so that a file rewritten while it runs goes on from the same
// place, and labels found by scanning from the top.
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace bx::dos {

struct BatchLine {
  std::string text;       // without its CR LF or LF
  size_t consumed = 0;    // bytes taken from the data, line end included
  bool end_mark = false;  // the line held Ctrl-Z: nothing after it is read
};
// The line at the start of data; nullopt when data is empty.
std::optional<BatchLine> read_batch_line(std::string_view data);

// A label line (":NAME", delimiters allowed before the name and before the
// colon) and the label it names: up to the first blank or control
// character, in upper case and cut to the eight characters DOS compares.
std::optional<std::string> label_of(std::string_view line);
// The label a GOTO names ("END" or ":END"), compared the same way.
std::string goto_target(std::string_view arg);
// The offset just after the line holding the label, searched from the top;
// nullopt when no line holds it.
std::optional<size_t> find_label(std::string_view data, std::string_view label);

// A batch file being run, read through one open handle. Its text is read
// with positioned reads and kept; the caller says when something may have
// changed the file since (a program ran, a command wrote a file, the user
// was asked for a key), and only then is it looked at again: read anew
// from the handle, or reopened when its name now stands for another file
// (a file replaced through a rename). So a line that runs no program costs
// no system call, and a GOTO in an unchanged file finds its label in a
// table made once.
class BatchFile {
 public:
  explicit BatchFile(std::string host_path);
  ~BatchFile();
  BatchFile(const BatchFile&) = delete;
  BatchFile& operator=(const BatchFile&) = delete;

  const std::string& path() const { return path_; }
  // The line at offset; nullopt at the end of the file. stale: the file
  // may have changed since it was last read. *missing tells a file that is
  // gone (the run stops with "Batch file missing").
  std::optional<BatchLine> line_at(off_t offset, bool stale, bool* missing);
  // The offset after the line of the label (as goto_target gives it);
  // nullopt when no line holds it.
  std::optional<size_t> label(const std::string& name, bool stale, bool* missing);

 private:
  bool reload();
  void close_handle();

  std::string path_;
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  bool loaded_ = false;
  std::string data_;
  // Each label's first line, made from data_ when a GOTO first asks.
  std::unordered_map<std::string, size_t> labels_;
  bool labels_made_ = false;
};

}  // namespace bx::dos
