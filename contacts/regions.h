#pragma once
// The regions of the table's two-letter ST field: the names of the states
// of the United States (with its district and territories) and of the
// provinces and territories of Canada, as address books write them.
#include <optional>
#include <string>
#include <string_view>

namespace bx {

// The postal code of a region named in full ("New York" → "NY", "Québec"
// → "QC"), without regard to case; nothing for any other text.
std::optional<std::string> region_code(std::string_view name);

}  // namespace bx
