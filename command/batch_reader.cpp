#include "command/batch_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace bx::dos {
namespace {

constexpr size_t kLabelLength = 8;

// The delimiters COMMAND skips before a label's colon and after it.
bool is_delimiter(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '=';
}

// What ends the label a GOTO names: the characters that end a file name.
bool ends_goto_name(char c) {
  return static_cast<unsigned char>(c) <= ' ' ||
         std::string_view(":.\"/\\[]|<>+=;,").find(c) != std::string_view::npos;
}

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::optional<BatchLine> read_batch_line(std::string_view data) {
  if (data.empty()) return std::nullopt;
  BatchLine line;
  size_t nl = data.find('\n');
  line.consumed = nl == std::string_view::npos ? data.size() : nl + 1;
  std::string_view text = data.substr(0, nl == std::string_view::npos ? data.size() : nl);
  // Ctrl-Z marks the end of a DOS text file.
  if (size_t eof = text.find('\x1A'); eof != std::string_view::npos) {
    text = text.substr(0, eof);
    line.end_mark = true;
  }
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  line.text = std::string(text);
  return line;
}

std::optional<std::string> label_of(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && is_delimiter(line[i])) ++i;
  if (i == line.size() || line[i] != ':') return std::nullopt;
  ++i;
  while (i < line.size() && is_delimiter(line[i])) ++i;
  // A label ends at a blank or a control character; of a longer one only
  // the first eight characters count, as DOS compares them.
  std::string out;
  for (; i < line.size() && static_cast<unsigned char>(line[i]) > ' '; ++i)
    if (out.size() < kLabelLength) out += upper(line[i]);
  return out;
}

std::string goto_target(std::string_view arg) {
  size_t i = 0;
  while (i < arg.size() && is_delimiter(arg[i])) ++i;
  if (i < arg.size() && arg[i] == ':') ++i;
  std::string out;
  for (; i < arg.size() && !ends_goto_name(arg[i]) && out.size() < kLabelLength; ++i)
    out += upper(arg[i]);
  return out;
}

std::optional<size_t> find_label(std::string_view data, std::string_view label) {
  size_t offset = 0;
  while (auto line = read_batch_line(data.substr(offset))) {
    offset += line->consumed;
    if (auto name = label_of(line->text); name && *name == label) return offset;
    if (line->end_mark) break;
  }
  return std::nullopt;
}

BatchFile::BatchFile(std::string host_path) : path_(std::move(host_path)) {}

BatchFile::~BatchFile() {
  close_handle();
}

void BatchFile::close_handle() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool BatchFile::reload() {
  // The name may stand for another file now (written anew and renamed over
  // the old one): the handle follows the name, as DOS opened it anew.
  struct stat sb;
  if (stat(path_.c_str(), &sb) != 0) {
    close_handle();
    return false;
  }
  if (fd_ < 0 || sb.st_dev != dev_ || sb.st_ino != ino_) {
    close_handle();
    fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat fb;
    if (fstat(fd_, &fb) != 0) return false;
    dev_ = fb.st_dev;
    ino_ = fb.st_ino;
  }
  std::string data;
  data.resize(static_cast<size_t>(sb.st_size) + 1);
  size_t got = 0;
  for (;;) {
    if (got == data.size()) data.resize(data.size() * 2);
    ssize_t n = pread(fd_, data.data() + got, data.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  data.resize(got);
  if (!loaded_ || data != data_) {
    data_ = std::move(data);
    labels_.clear();
    labels_made_ = false;
  }
  loaded_ = true;
  return true;
}

std::optional<BatchLine> BatchFile::line_at(off_t offset, bool stale, bool* missing) {
  *missing = false;
  if ((stale || !loaded_) && !reload()) {
    *missing = true;
    return std::nullopt;
  }
  if (offset < 0 || static_cast<size_t>(offset) >= data_.size()) return std::nullopt;
  return read_batch_line(std::string_view(data_).substr(static_cast<size_t>(offset)));
}

std::optional<size_t> BatchFile::label(const std::string& name, bool stale, bool* missing) {
  *missing = false;
  if ((stale || !loaded_) && !reload()) {
    *missing = true;
    return std::nullopt;
  }
  if (!labels_made_) {
    size_t offset = 0;
    std::string_view data = data_;
    while (auto line = read_batch_line(data.substr(offset))) {
      offset += line->consumed;
      if (auto found = label_of(line->text)) labels_.emplace(*found, offset);
      if (line->end_mark) break;
    }
    labels_made_ = true;
  }
  auto it = labels_.find(name);
  if (it == labels_.end()) return std::nullopt;
  return it->second;
}

}  // namespace bx::dos
