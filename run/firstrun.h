#pragma once
namespace bx {
// The two questions of the run that creates the menu table: whether to
// start the system from C:\AUTOEXEC.BAT, and (when the tutorial is there)
// whether to see it now.
void FIRST_RUN();
}  // namespace bx
