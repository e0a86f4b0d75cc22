#include "runtime/text_search.h"

#include <algorithm>

#include "platform/cp437.h"
#include "runtime/color.h"
#include "runtime/forms.h"
#include "runtime/host_entry.h"
#include "runtime/rt_part.h"
#include "runtime/screen.h"
#include "runtime/strings.h"

namespace bx {
namespace {

struct LastFind {
  std::string text;
};

char fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

}  // namespace

size_t find_text(std::string_view text, std::string_view needle, size_t from) {
  if (needle.empty() || needle.size() > text.size()) return std::string_view::npos;
  char first = fold(needle[0]);
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    if (fold(text[i]) != first) continue;
    size_t k = 1;
    while (k < needle.size() && fold(text[i + k]) == fold(needle[k])) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

std::optional<std::string> ask_find(int row, int left, int right) {
  std::string& last = rt_part<LastFind>().text;
  const std::string label = " Find: ";
  const int col = left + static_cast<int>(label.size());
  const int width = std::max(1, right - col);
  uint8_t attr = current_colors().enhanced();
  put_text(row, left, PADR(label, right - left + 1), attr);
  HostEntry entry;
  std::string value = PADR(entry.shown(last), std::max(256, static_cast<int>(last.size()) + 1));
  // The prompt's own form; a form the caller has placed stays as it is.
  GetList outer;
  outer.swap(GETLIST);
  CMD_GET(row, col, value, "FIND", "@S" + std::to_string(width));
  GetList fields;
  fields.swap(GETLIST);
  GETLIST.swap(outer);
  int cursor = SETCURSOR(SC_NORMAL);
  ReadResult r = READMODAL(fields);
  SETCURSOR(cursor);
  std::string typed = ALLTRIM(value);
  if (!r.accepted || typed.empty()) return std::nullopt;
  last = entry.host(typed);
  return last;
}

const std::string& last_find() {
  return rt_part<LastFind>().text;
}

std::optional<std::string> text_to_find(bool ask, int row, int left, int right, bool utf8,
                                        std::string& note) {
  std::optional<std::string> what;
  if (ask) {
    what = ask_find(row, left, right);
    if (!what) return std::nullopt;
  } else if (!last_find().empty()) {
    what = last_find();
  } else {
    note = "Press F7 to say what to find";
    return std::nullopt;
  }
  if (!utf8) what = utf8_to_cp437_exact(*what);
  if (!what) note = "Not found";
  return what;
}

}  // namespace bx
