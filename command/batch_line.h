#pragma once
// The text side of a batch line: argument and environment substitution,
// and the split into the commands of a pipe with their redirections. The
// interpreter ((command/batch.h)) carries them out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::dos {

// Replaces %0 to %9 with the batch file's words (missing ones with nothing),
// %% with one percent sign and %NAME% (any characters up to the next
// percent sign) with the environment variable (nothing when unset). A
// percent sign with no other after it stays as it is.
std::string expand_percent(std::string_view line, const std::vector<std::string>& words);
// The value %NAME% stands for: the variable as named, else in upper case;
// PATH in DOS form (dos/search_path.h); COMSPEC, when unset, this
// interpreter as C:\COMMAND.COM.
std::string environment_value(const std::string& name);

// One command of a line: its text without the redirections, and the DOS
// names it reads from and writes to (empty: none).
struct Segment {
  std::string text;
  std::string in;
  std::string out;
  bool append = false;
};
// Splits a line at "|" into commands and takes "<", ">" and ">>" with their
// targets out of each; quoted parts are plain text. nullopt for a line that
// is not well formed (an empty command in a pipe, a redirection without a
// target).
std::optional<std::vector<Segment>> parse_pipeline(std::string_view line);

// Words split at blanks, tabs, ",", ";" and "=" with quoted parts kept as
// written, quotes included: the form in which a batch file gets its %1 to
// %9.
std::vector<std::string> raw_words(std::string_view text);

// The leading word of a command and the rest of the text after it, as the
// internal commands see them: the word stops at a separator (blank, tab,
// ",", ";", "="), a quote or an operator, and for ECHO, CD, CHDIR, DIR, MD
// and RD also at the characters DOS lets follow them (ECHO. CD\ DIR/W).
struct CommandWord {
  std::string word;       // in upper case
  std::string_view rest;  // the text after the word, untouched (a view of it)
};
CommandWord command_word(std::string_view text);

// A word as a line of a batch file must hold it: quoted as quote_arg does
// (dos/command_line.h), with "%" doubled so that it is not substituted.
std::string batch_word(std::string_view word);

std::string trim(std::string_view s);
// The same without a copy.
std::string_view trim_view(std::string_view s);
// Whether a character separates the words of a DOS command line: a blank,
// a tab, ",", ";" or "=".
bool is_separator(char c);
// The command with its name cut off at a separator as DOS cuts it
// ("SHOW=1,2" runs SHOW with "1,2"): the separator becomes a blank. A name
// in quotes stays as it is.
std::string separate_name(std::string_view text);
// Whether a line holds "|", "<" or ">" anywhere.
bool has_operator(std::string_view line);
// The word that starts at s[i], up to a character for which stop(c, word so
// far) holds outside double quotes; the quotes are taken out. i ends at the
// character that stopped it.
template <class Stop>
std::string quoted_word(std::string_view s, size_t& i, Stop stop) {
  std::string word;
  bool quoted = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && stop(c, word)) break;
    word += c;
  }
  return word;
}

// A line whose command is FOR.
bool is_for_line(std::string_view line);
// A line that only changes the drive ("D:").
bool is_drive_line(std::string_view text);

}  // namespace bx::dos
