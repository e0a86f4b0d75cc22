#pragma once
// The program path fields of the entry editor and the configuration
// screen: kept as typed (a host path such as /usr/bin/less, a folder with
// blanks, which the batch writers quote), cleared by the first typed key,
// shown through a window of the given width, and opening the file picker
// when the cursor enters them blank.
#include <string>
#include <string_view>

#include "core/dirmenu.h"
#include "runtime/forms.h"
#include "runtime/strings.h"

namespace bx {

inline Get& path_field(int row, int col, std::string& var, std::string_view name, int window,
                       std::string_view color) {
  return CMD_GET(row, col, var, name, "@K@S" + std::to_string(window), color, {},
                 [&var] { return EMPTY(var) ? DIRMENU(static_cast<int>(var.size())) : true; });
}

}  // namespace bx
