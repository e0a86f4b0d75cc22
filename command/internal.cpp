#include "command/internal.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "command/batch_line.h"
#include "platform/console.h"

namespace bx::dos {

namespace {

void write_text(int fd, int utf8_out, std::string_view text) {
  if (fd == utf8_out)
    write_all(fd, console_utf8(text));
  else
    write_all(fd, text);
}

}  // namespace

void CommandIo::put(std::string_view text) const {
  write_text(out, utf8_out, text);
}

void CommandIo::line(std::string_view text) const {
  write_text(out, utf8_out, std::string(text) + (crlf ? "\r\n" : "\n"));
}

void CommandIo::message(std::string_view text) const {
  write_text(msg, utf8_out, std::string(text) + "\n");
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

const InternalCommand* find_internal(std::string_view name) {
  static constexpr InternalCommand kTable[] = {
      {"DIR", cmd_dir},
      {"TYPE", cmd_type, 1, true},
      {"COPY", cmd_copy, 1},
      {"DEL", cmd_del, 1},
      {"ERASE", cmd_del, 1},
      {"REN", cmd_ren, 2},
      {"RENAME", cmd_ren, 2},
      {"MD", cmd_md, 1},
      {"MKDIR", cmd_md, 1},
      {"RD", cmd_rd, 1},
      {"RMDIR", cmd_rd, 1},
      {"SET", cmd_set, 0, true},
      {"PATH", cmd_path, 0, true},
      {"PROMPT", cmd_prompt, 0, true},
      {"VER", cmd_ver, 0, true},
      {"VOL", cmd_vol, 0, true},
      {"DATE", cmd_date, 0, true},
      {"TIME", cmd_time, 0, true},
      {"BREAK", cmd_break, 0, true},
      {"VERIFY", cmd_verify, 0, true},
      {"CHCP", cmd_chcp, 0, true},
      {"CTTY", cmd_ctty, 1, true},
      {"TRUENAME", cmd_truename, 0, true},
  };
  for (const auto& e : kTable)
    if (e.name == name) return &e;
  return nullptr;
}

void run_internal_command(const InternalCommand& cmd, const CommandIo& io, std::string_view args) {
  if (cmd.needs > 0) {
    std::vector<std::string> words;
    split_switches(args, &words);
    if (static_cast<int>(words.size()) < cmd.needs) {
      io.message("Required parameter missing");
      return;
    }
  }
  cmd.run(io, args);
}

std::string split_switches(std::string_view args, std::vector<std::string>* words) {
  std::string switches;
  size_t i = 0;
  while (i < args.size()) {
    while (i < args.size() && is_separator(args[i])) ++i;
    if (i >= args.size()) break;
    // A switch may follow a word without a blank (DIR *.TXT/W).
    std::string word = quoted_word(args, i, [](char c, const std::string& w) {
      return is_separator(c) || (c == '/' && !w.empty());
    });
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
