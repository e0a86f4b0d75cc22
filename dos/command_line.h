#pragma once
// Command lines the DOS way on a Linux host: words split on blanks with
// double quotes holding a word together, DOS paths handed to programs as
// host paths, and commands found along the current directory and PATH.
// Programs are started directly (platform/child.h): each word is one argv
// element and no host shell ever sees a command line, so nothing a file
// name holds can run as a command.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::dos {

// Splits a command line into words. Blanks and tabs separate; a double quote
// opens or closes a quoted part, which keeps blanks and is removed; inside a
// quoted part "" stands for one quote character. "" alone is an empty word.
std::vector<std::string> split_args(std::string_view line);
// A word as a command line must hold it so that split_args gives it back
// whole: quoted when it is empty or has a blank, tab, quote, "|", "<", ">"
// or one of the separators ",", ";", "=" of batch arguments (a quote inside
// becomes ""). For a line of a batch file see batch_word.
std::string quote_arg(std::string_view word);
// The argument as a host program gets it: a DOS path with a drive ("X:\..."
// or "X:") becomes its host path; anything else, and a path on a drive that
// is not mapped, stays as it is.
std::string host_arg(std::string_view arg);

// Whether a name ends in ".BAT", ".COM" or ".EXE" (any case).
bool has_program_extension(std::string_view name);

struct FoundCommand {
  std::string path;    // host path of the file
  bool batch = false;  // a ".BAT" file, for the batch interpreter
};
// Finds a command the DOS way. A name with a drive or a directory is looked
// for there; otherwise in the current directory, then along PATH. A name
// without an extension tries ".COM", ".EXE" and ".BAT", then a host
// executable of the same name; a name with one of those extensions also
// finds a host executable of its base name (BXDEMO.EXE finds bxdemo). Case
// does not matter (an exact match wins). A file counts as a program when it
// has the execute permission or one of the three extensions.
std::optional<FoundCommand> find_command(std::string_view name);
}  // namespace bx::dos
