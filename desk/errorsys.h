#pragma once
#include <string>

#include "runtime/error.h"

namespace bx {

// Installs DEFERROR as the handler of every run-time error.
void ERRORSYS();
// Settles division by zero and the two network cases; otherwise shows the
// alert, writes the error log BRAXOLIN.ERR and ends the program (exit 1).
// When the log cannot be written, the alert says so and the details go to
// standard error once the terminal is given back.
ErrorAnswer DEFERROR(const ErrorRecord& rec);
// Appends a piece to the error log.
void MYERRSYS(const std::string& text);

}  // namespace bx
