#include "runtime/errout.h"

#include <cstdio>

#include "platform/cp437.h"
#include "runtime/rt_part.h"
#include "runtime/rt_state.h"
#include "runtime/strings.h"

namespace bx {
namespace {

// Messages held back while the screen is the terminal's, written when it
// is given back.
struct HeldMessages {
  std::string text;
};

std::string& held() {
  return rt_part<HeldMessages>().text;
}

// CP437 text as UTF-8 with host line ends.
void write_host(std::string_view text) {
  std::string out;
  std::string lines = STRTRAN(text, "\r\n", "\n");
  size_t start = 0;
  for (size_t nl; (nl = lines.find('\n', start)) != std::string::npos; start = nl + 1)
    out += cp437_to_utf8(std::string_view(lines).substr(start, nl - start)) + "\n";
  out += cp437_to_utf8(std::string_view(lines).substr(start));
  std::fwrite(out.data(), 1, out.size(), stderr);
  std::fflush(stderr);
}

}  // namespace

void OUTERR(std::string_view text) {
  auto& rs = rt_state();
  if (rs.term && rs.started)
    held() += text;
  else
    write_host(text);
}

void release_errout() {
  std::string text = take_held_errout();
  if (!text.empty()) write_host(text);
}

std::string take_held_errout() {
  std::string text;
  text.swap(held());
  return text;
}

}  // namespace bx
