#pragma once
// The text of the IF and FOR lines of a batch file, taken apart; the
// interpreter ((command/batch.h)) carries them out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bx::dos {

// IF [NOT] ERRORLEVEL n command, IF [NOT] EXIST name command and
// IF [NOT] s1==s2 command.
struct IfLine {
  enum class Kind { kErrorlevel, kExist, kEqual };
  Kind kind = Kind::kEqual;
  bool negate = false;
  std::string left;     // the number, the file name, or s1
  std::string right;    // s2
  std::string command;  // the rest of the line, untouched
};
// nullopt: a syntax error (no condition, no "==", an empty s1, a level
// that is not a number, no command).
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
