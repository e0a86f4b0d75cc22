#pragma once
// Case rules of DOS names and commands: ASCII letters only, so that a UTF-8
// host name is never changed byte by byte.
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace bx {

// One character; bytes beyond ASCII stay as they are whatever the locale.
inline char ascii_upper_char(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
inline char ascii_lower_char(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string ascii_upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_upper_char(c);
  return out;
}

inline std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower_char(c);
  return out;
}

// The last part of a host path in lower case ("/usr/bin/BASH" gives
// "bash"): the name a program was started by, compared as the shell's
// users write it.
inline std::string lower_base_name(std::string_view path) {
  size_t slash = path.rfind('/');
  return ascii_lower(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

inline bool equal_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ascii_upper_char(a[i]) != ascii_upper_char(b[i])) return false;
  return true;
}

// Whether needle, in upper case, occurs in text with its ASCII letters in
// any case; an empty needle occurs nowhere. Candidates are found by the
// first character (each of its cases) with memchr, so that a search through
// long fields runs near the speed of reading them.
inline bool contains_upper(std::string_view text, std::string_view needle) {
  if (needle.empty() || needle.size() > text.size()) return false;
  auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  const char first = needle[0];
  const char other = first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
  const char* end = text.data() + text.size() - needle.size() + 1;  // past the last start
  auto next = [end](const char* from, char c) {
    return from < end ? static_cast<const char*>(std::memchr(from, c, end - from)) : nullptr;
  };
  const char* a = next(text.data(), first);
  const char* b = other != first ? next(text.data(), other) : nullptr;
  while (a || b) {
    const char* at = !b || (a && a < b) ? a : b;
    size_t k = 1;
    while (k < needle.size() && up(at[k]) == needle[k]) ++k;
    if (k == needle.size()) return true;
    if (at == a) a = next(at + 1, first);
    if (at == b) b = next(at + 1, other);
  }
  return false;
}

}  // namespace bx
