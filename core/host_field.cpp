#include "core/host_field.h"

#include <algorithm>
#include <vector>

#include "core/dialogs.h"
#include "runtime/strings.h"

namespace bx {

std::string host_field(HostEntry& entry, std::string_view host_text) {
  std::string shown = entry.shown(host_text);
  return PADR(shown, std::max(kHostTextRoom + 1, static_cast<int>(shown.size())));
}

bool host_field_fits(const std::string& value, std::string_view what) {
  if (static_cast<int>(RTRIM(value).size()) <= kHostTextRoom) return true;
  std::string first = "The " + std::string(what) + " is too long!";
  std::string second = "It may have " + std::to_string(kHostTextRoom) + " characters.";
  BOXER(std::vector<std::string>{PADR(first, static_cast<int>(second.size())), second});
  return false;
}

}  // namespace bx
