# SPIN.COM: runs away: a loop that reads no key and never ends.
.include "dos.inc"
.globl _start
_start:
  jmp _start
