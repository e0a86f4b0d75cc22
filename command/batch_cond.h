#pragma once
// The text of the IF and FOR lines of a batch file, taken apart; the
// interpreter ((command/batch.h)) carries them out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::dos {

// IF [NOT] ERRORLEVEL n command, IF [NOT] EXIST name command and
// IF [NOT] s1==s2 command, read as COMMAND read them: NOT may come more
// than once (each turns the test round); separators (blank, tab, ",", ";",
// "=") before a word are skipped, so that IF ==x is s1 "x" with no "==";
// s1 ends at a separator, and anything up to the "==" after it is passed
// over; s2 is compared for the length of s1 and must end there; the level
// is taken digit by digit in a byte whatever the characters are.
struct IfLine {
  enum class Kind { kErrorlevel, kExist, kEqual };
  Kind kind = Kind::kEqual;
  bool negate = false;
  int level = 0;        // ERRORLEVEL
  std::string left;     // the file name, or s1
  std::string right;    // s2
  bool equal = false;   // s1==s2 holds
  std::string command;  // the rest of the line, untouched ("" for none)
};
// nullopt: a syntax error (the line ends before the test is complete, no
// "==" after s1, s2 not followed by a separator).
std::optional<IfLine> parse_if(std::string_view args);

// FOR %V IN (set) DO command, after the batch file's %% became %.
struct ForLine {
  char var = 0;
  std::vector<std::string> items;  // the set split at the separators
  std::string command;             // the command before substitution
};
std::optional<ForLine> parse_for(std::string_view args);
// The command with every %V replaced by the item.
std::string substitute_for(std::string_view command, char var, std::string_view item);

}  // namespace bx::dos
