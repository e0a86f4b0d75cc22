#pragma once
// Label definition files ("LABEL.LBL"): 1034 bytes, a signature byte 2 at
// both ends, 60 bytes of remarks, six 16-bit little-endian numbers (height,
// width, left margin, blank lines between rows, spaces between labels,
// labels across) and 16 content lines of 60 characters, each an
// expression padded with blanks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx {

inline constexpr size_t kLabelFileSize = 1034;
inline constexpr int kLabelLines = 16;
inline constexpr int kLabelLineWidth = 60;

struct LabelDef {
  int height = 5;                    // lines of a label
  int width = 35;                    // characters of a label
  int margin = 0;                    // blanks before the first label of a row
  int lines_between = 1;             // empty lines after a row
  int spaces_between = 0;            // blanks after each label of a row
  int across = 1;                    // labels in a row
  std::vector<std::string> content;  // kLabelLines expressions, padded
};

// The definition the label manager prints 3 1/2 x 15/16 inch labels with,
// one, two or three across (any other count gives one across): name,
// address, city, state and ZIP code, country.
std::string label_definition(int across);

// The definition held in a file's bytes; nothing when they are not one
// (wrong size or signature, numbers a label sheet cannot have).
std::optional<LabelDef> parse_label_definition(std::string_view bytes);

// Writes label_definition(across) to a file whole, without waiting for the
// disk; a symbolic link in its place is replaced, not followed. False when the file could not be
// created or written whole (FERROR() tells why); no partial file is left then.
bool write_label_definition(std::string_view file, int across);

}  // namespace bx
