#include "runtime/strings.h"

#include <algorithm>
#include <cstdlib>

namespace bx {

std::string SPACE(int n) {
  return std::string(std::max(n, 0), ' ');
}

std::string REPLICATE(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

std::string CHR(int code) {
  return std::string(1, static_cast<char>(code & 0xFF));
}

std::string PADR(std::string_view s, int n, char fill) {
  if (n <= 0) return {};
  std::string out(s.substr(0, n));
  out.resize(n, fill);
  return out;
}

std::string PADL(std::string_view s, int n, char fill) {
  if (n <= 0) return {};
  if (static_cast<int>(s.size()) >= n) return std::string(s.substr(0, n));
  return std::string(n - s.size(), fill) + std::string(s);
}

std::string PADC(std::string_view s, int n, char fill) {
  if (n <= 0) return {};
  if (static_cast<int>(s.size()) >= n) return std::string(s.substr(0, n));
  int left = (n - static_cast<int>(s.size())) / 2;
  std::string out(left, fill);
  out += s;
  out.resize(n, fill);
  return out;
}

std::string RTRIM(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

std::string TRIM(std::string_view s) {
  return RTRIM(s);
}

std::string LTRIM(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return std::string(s.substr(b));
}

std::string ALLTRIM(std::string_view s) {
  return LTRIM(RTRIM(s));
}

std::string UPPER(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string LEFT(std::string_view s, int n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, n));
}

std::string RIGHT(std::string_view s, int n) {
  if (n <= 0) return {};
  if (static_cast<size_t>(n) >= s.size()) return std::string(s);
  return std::string(s.substr(s.size() - n));
}

std::string SUBSTR(std::string_view s, int start, int count) {
  if (start < 1) start = 1;
  if (static_cast<size_t>(start) > s.size()) return {};
  auto rest = s.substr(start - 1);
  if (count < 0) return std::string(rest);
  return std::string(rest.substr(0, count));
}

int AT(std::string_view needle, std::string_view hay) {
  if (needle.empty()) return 0;
  auto p = hay.find(needle);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

int RAT(std::string_view needle, std::string_view hay) {
  if (needle.empty()) return 0;
  auto p = hay.rfind(needle);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string STRTRAN(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  size_t pos = 0;
  for (;;) {
    auto p = s.find(from, pos);
    if (p == std::string_view::npos) break;
    out += s.substr(pos, p - pos);
    out += to;
    pos = p + from.size();
  }
  out += s.substr(pos);
  return out;
}

bool EMPTY(std::string_view s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string STR(long long n, int width) {
  std::string s = std::to_string(n);
  if (width < 0) return s;
  if (static_cast<int>(s.size()) > width) return std::string(width, '*');
  return PADL(s, width);
}

double VAL(std::string_view s) {
  std::string t = LTRIM(s);
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  while (i < t.size() && ((t[i] >= '0' && t[i] <= '9') || t[i] == '.')) ++i;
  return std::strtod(t.substr(0, i).c_str(), nullptr);
}

}  // namespace bx
