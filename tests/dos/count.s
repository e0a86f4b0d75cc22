# COUNT.COM: 100 x 65536 turns of a two-instruction loop (13 107 503
# instructions in all, the outer loop and the end included), then the end.
.include "dos.inc"
.globl _start
_start:
  mov dx, 100
outer:
  xor cx, cx
inner:
  inc bx
  loop inner
  dec dx
  jnz outer
  EXIT 0
