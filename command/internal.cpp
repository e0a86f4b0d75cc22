#include "command/internal.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "command/batch_line.h"
#include "platform/console.h"

namespace bx::dos {

void CommandIo::put(std::string_view text) const {
  write_all(out, text);
}

void CommandIo::line(std::string_view text) const {
  write_all(out, std::string(text) + (crlf ? "\r\n" : "\n"));
}

void CommandIo::message(std::string_view text) const {
  write_all(msg, std::string(text) + "\n");
}

int CommandIo::key() const {
  if (in_redirected || !read_key) {
    unsigned char c = 0;
    for (;;) {
      ssize_t n = read(in, &c, 1);
      if (n == 1) return c;
      if (n < 0 && errno == EINTR) continue;
      return -1;
    }
  }
  return read_key();
}

InternalCommand find_internal(std::string_view name) {
  struct Entry {
    std::string_view name;
    InternalCommand run;
  };
  static constexpr Entry kTable[] = {
      {"DIR", cmd_dir},   {"TYPE", cmd_type},     {"COPY", cmd_copy},  {"DEL", cmd_del},
      {"ERASE", cmd_del}, {"REN", cmd_ren},       {"RENAME", cmd_ren}, {"MD", cmd_md},
      {"MKDIR", cmd_md},  {"RD", cmd_rd},         {"RMDIR", cmd_rd},   {"SET", cmd_set},
      {"PATH", cmd_path}, {"PROMPT", cmd_prompt}, {"VER", cmd_ver},    {"VOL", cmd_vol},
      {"DATE", cmd_date}, {"TIME", cmd_time},
  };
  for (const auto& e : kTable)
    if (e.name == name) return e.run;
  return nullptr;
}

std::string split_switches(std::string_view args, std::vector<std::string>* words) {
  std::string switches;
  size_t i = 0;
  while (i < args.size()) {
    while (i < args.size() && is_separator(args[i])) ++i;
    if (i >= args.size()) break;
    std::string word;
    bool quoted = false;
    for (; i < args.size(); ++i) {
      char c = args[i];
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      if (!quoted && (is_separator(c) || (c == '/' && !word.empty()))) break;
      word += c;
    }
    if (word.size() > 1 && word[0] == '/') {
      for (char c : word.substr(1))
        if (std::isalpha(static_cast<unsigned char>(c)))
          switches += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words->push_back(word);
    }
  }
  return switches;
}

std::string pattern_dir(std::string_view pattern) {
  size_t cut = pattern.find_last_of("\\/");
  if (cut == std::string_view::npos && pattern.size() >= 2 && pattern[1] == ':') cut = 1;
  return cut == std::string_view::npos ? std::string() : std::string(pattern.substr(0, cut + 1));
}

std::string grouped(long long n) {
  std::string digits = std::to_string(n < 0 ? 0 : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace bx::dos
