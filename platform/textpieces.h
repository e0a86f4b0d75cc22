#pragma once
// A text file read in pieces, never whole: the display lines of the text
// viewer are found by reading forwards or backwards from a known line, so
// that a file of any size opens at once and its end is reached at once.
// A display line ends at a line feed (a carriage return before it is not
// shown) or after margin bytes.
#include <cstdint>
#include <string>

namespace bx {

class TextPieces {
 public:
  TextPieces() = default;
  ~TextPieces();
  TextPieces(const TextPieces&) = delete;
  TextPieces& operator=(const TextPieces&) = delete;

  // Opens a host file; 0, or the DOS error code (2 not found, 3 path not
  // found, 5 access denied).
  int open(const std::string& host_path, int piece_size, int margin);
  void close();
  bool is_open() const { return fd_ >= 0; }
  int64_t size() const { return size_; }

  // Whether a display line starts at pos (an empty file has one, empty).
  bool has_line(int64_t pos) const { return pos < size_ || pos == 0; }
  // The bytes of the display line that starts at pos.
  std::string line(int64_t pos);
  // Where the line after the one at pos starts (size() after the last).
  int64_t next(int64_t pos);
  // Where the line before the one at pos starts (0 for the first).
  int64_t prev(int64_t pos);
  // Where the last line starts.
  int64_t last() { return size_ == 0 ? 0 : prev(size_); }

 private:
  int byte(int64_t pos);  // -1 beyond the end or on a read error
  // Scans one line from pos; the line's length in bytes without its end.
  int64_t scan(int64_t pos, int64_t* next_start);

  int fd_ = -1;
  int64_t size_ = 0;
  int piece_ = 4096;
  int margin_ = 128;
  int64_t cache_at_ = -1;
  std::string cache_;
};

}  // namespace bx
