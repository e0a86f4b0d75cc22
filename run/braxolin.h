#pragma once
// The main procedure of the menu system.
#include <string>
#include <vector>

namespace bx {

// Runs one start of the menu system with its command-line arguments
// (without the program name). Every run ends by returning or by
// ProgramExit.
void BRAXOLIN(const std::vector<std::string>& args);

}  // namespace bx
