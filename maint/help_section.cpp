#include "maint/help_section.h"

#include "native/decrypt.h"
#include "runtime/strings.h"

namespace bx {

std::string help_marker(int context) {
  return "-HLEVEL-" + STR(context, 3);
}

std::string help_section(std::string_view file, int context) {
  std::string open = help_marker(context);
  size_t start = file.find(open);
  if (start == std::string_view::npos) return {};
  start += open.size();
  size_t end = file.find(help_marker(context + 1), start);
  if (end == std::string_view::npos) end = file.find("-HLEVEL-", start);
  if (end == std::string_view::npos) end = file.size();
  std::string packed = TRIM(file.substr(start, end - start));
  if (packed.empty()) return {};
  std::string text = DECRYPT(packed);
  return EMPTY(text) ? std::string() : text;
}

}  // namespace bx
