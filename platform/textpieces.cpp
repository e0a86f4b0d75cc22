#include "platform/textpieces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace bx {
namespace {

// How far back a line start is looked for. A line longer than this (a
// binary file without line feeds) is cut into margin-sized pieces counted
// from this far back, which only shifts where its pieces begin.
constexpr int64_t kLongestLine = 1 << 20;

int dos_error(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    default:
      return 5;
  }
}

}  // namespace

TextPieces::~TextPieces() {
  close();
}

int TextPieces::open(const std::string& host_path, int piece_size, int margin) {
  close();
  int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return dos_error(errno);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 5;
  }
  fd_ = fd;
  size_ = st.st_size;
  piece_ = std::max(512, piece_size);
  margin_ = std::max(1, margin);
  return 0;
}

void TextPieces::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  cache_at_ = -1;
  cache_.clear();
}

int TextPieces::byte(int64_t pos) {
  if (pos < 0 || pos >= size_ || fd_ < 0) return -1;
  if (cache_at_ < 0 || pos < cache_at_ || pos >= cache_at_ + static_cast<int64_t>(cache_.size())) {
    int64_t at = pos / piece_ * piece_;
    cache_.resize(static_cast<size_t>(piece_));
    ssize_t got = pread(fd_, cache_.data(), cache_.size(), at);
    if (got <= 0) {
      cache_at_ = -1;
      cache_.clear();
      return -1;
    }
    cache_.resize(static_cast<size_t>(got));
    cache_at_ = at;
    if (pos >= cache_at_ + got) return -1;
  }
  return static_cast<unsigned char>(cache_[static_cast<size_t>(pos - cache_at_)]);
}

int64_t TextPieces::scan(int64_t pos, int64_t* next_start) {
  int64_t i = pos;
  while (i - pos < margin_) {
    int b = byte(i);
    if (b < 0) {
      *next_start = size_;
      return i - pos;
    }
    if (b == '\n') {
      *next_start = i + 1;
      return i > pos && byte(i - 1) == '\r' ? i - pos - 1 : i - pos;
    }
    ++i;
  }
  // A full line: the line end right behind it belongs to it.
  int64_t n = i;
  if (byte(n) == '\r' && byte(n + 1) == '\n')
    n += 2;
  else if (byte(n) == '\n')
    n += 1;
  *next_start = std::min(n, size_);
  if (byte(i - 1) == '\r' && n == i + 1) return i - pos - 1;
  return i - pos;
}

std::string TextPieces::line(int64_t pos) {
  int64_t next_start = 0;
  int64_t len = scan(pos, &next_start);
  std::string out;
  out.reserve(static_cast<size_t>(len));
  for (int64_t i = 0; i < len; ++i) out += static_cast<char>(byte(pos + i));
  return out;
}

int64_t TextPieces::next(int64_t pos) {
  int64_t next_start = size_;
  scan(pos, &next_start);
  return next_start;
}

int64_t TextPieces::prev(int64_t pos) {
  if (pos <= 0) return 0;
  // The start of the text line that holds the byte before pos; then its
  // display lines forward up to pos.
  int64_t floor = std::max<int64_t>(0, pos - 1 - kLongestLine);
  int64_t start = floor;
  for (int64_t i = pos - 2; i >= floor; --i) {
    if (byte(i) == '\n') {
      start = i + 1;
      break;
    }
  }
  int64_t p = start;
  for (;;) {
    int64_t n = next(p);
    if (n >= pos || n <= p) return p;
    p = n;
  }
}

}  // namespace bx
