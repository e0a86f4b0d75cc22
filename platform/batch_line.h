#pragma once
// The text side of a batch line: argument and environment substitution,
// and the split into the commands of a pipe with their redirections. The
// interpreter (platform/batch.h) carries them out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::dos {

// Replaces %0 to %9 with the batch file's words (missing ones with nothing),
// %% with one percent sign and %NAME% with the environment variable (nothing
// when unset). A percent sign that starts none of these stays as it is.
std::string expand_percent(std::string_view line, const std::vector<std::string>& words);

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

// Words split on blanks and tabs with quoted parts kept as written, quotes
// included: the form in which a batch file gets its %1 to %9.
std::vector<std::string> raw_words(std::string_view text);

// The leading word of a command and the rest of the text after it, as the
// internal commands see them: the word stops at a blank, a tab or a quote,
// and for ECHO, CD and CHDIR also at "." and "\" (ECHO. and CD\ work).
struct CommandWord {
  std::string word;  // in upper case
  std::string rest;  // the text after the word, untouched
};
CommandWord command_word(std::string_view text);

// A word as a line of a batch file must hold it: quoted as quote_arg does
// (platform/command.h), with "%" doubled so that it is not substituted.
std::string batch_word(std::string_view word);

std::string trim(std::string_view s);

}  // namespace bx::dos
