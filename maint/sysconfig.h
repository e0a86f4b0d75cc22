#pragma once
namespace bx {
// The system configuration screen: edits the settings in memory and, when
// saved with F10, writes BRAXOLIN.CFG whole and reads it back. Escape
// writes nothing; fields already left keep their new values in memory.
void SYSCONFIG();
}  // namespace bx
