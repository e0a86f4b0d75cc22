#include "contacts/labeldef.h"

#include "runtime/files.h"
#include "runtime/strings.h"

namespace bx {
namespace {

// Offsets of the numbers and of the content lines.
constexpr size_t kHeight = 61;
constexpr size_t kWidth = 63;
constexpr size_t kMargin = 65;
constexpr size_t kLinesBetween = 67;
constexpr size_t kSpacesBetween = 69;
constexpr size_t kAcross = 71;
constexpr size_t kContent = 73;
constexpr char kSignature = 2;

void put16(std::string& bytes, size_t at, int value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

int get16(std::string_view bytes, size_t at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The one-across template that the other layouts change.
std::string one_across() {
  std::string bytes(1, kSignature);
  bytes += SPACE(60);
  for (int n : {5, 35, 0, 1, 0, 1}) {
    bytes += std::string(2, '\0');
    put16(bytes, bytes.size() - 2, n);
  }
  const char* lines[] = {"NAME", "ADDRESS", "CITY", "ST+\" \"+ZIPCODE", "COUNTRY"};
  for (int i = 0; i < kLabelLines; ++i) bytes += PADR(i < 5 ? lines[i] : "", kLabelLineWidth);
  bytes += kSignature;
  return bytes;
}

}  // namespace

std::string label_definition(int across) {
  std::string bytes = one_across();
  if (across == 2 || across == 3) {
    put16(bytes, kSpacesBetween, 2);
    put16(bytes, kWidth, across == 3 ? 25 : 35);
    put16(bytes, kAcross, across);
  }
  return bytes;
}

std::optional<LabelDef> parse_label_definition(std::string_view bytes) {
  if (bytes.size() != kLabelFileSize || bytes.front() != kSignature || bytes.back() != kSignature)
    return std::nullopt;
  LabelDef d;
  d.height = get16(bytes, kHeight);
  d.width = get16(bytes, kWidth);
  d.margin = get16(bytes, kMargin);
  d.lines_between = get16(bytes, kLinesBetween);
  d.spaces_between = get16(bytes, kSpacesBetween);
  d.across = get16(bytes, kAcross);
  // The limits of the label designers of the time; beyond them the file is
  // damaged, and a row could not be formed on any printer.
  if (d.height < 1 || d.height > kLabelLines || d.width < 1 || d.width > 120 || d.margin > 250 ||
      d.lines_between > 16 || d.spaces_between > 120 || d.across < 1 || d.across > 5)
    return std::nullopt;
  for (int i = 0; i < kLabelLines; ++i)
    d.content.emplace_back(
        bytes.substr(kContent + static_cast<size_t>(i) * kLabelLineWidth, kLabelLineWidth));
  return d;
}

bool write_label_definition(std::string_view file, int across) {
  // The file lives only while the labels print: no wait for the disk. It is
  // ours, so a link planted in its place is replaced, never written through.
  return MEMOWRIT_OWN(file, label_definition(across), false);
}

}  // namespace bx
