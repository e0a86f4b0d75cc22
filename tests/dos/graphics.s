# GRAPHICS.COM: switches to 320 x 200 graphics, then leaves GFX.OUT behind;
# with anything in its command tail it waits there for ever instead.
.include "dos.inc"
.globl _start
_start:
  mov ax, 0x0013
  int 0x10
  cmp byte ptr [0x80], 0
  je write
forever:
  jmp forever
write:
  mov dx, offset name
  xor cx, cx
  DOS 0x3C
  mov bx, ax
  DOS 0x3E
  mov ax, 0x0003
  int 0x10
  EXIT 0
name: .asciz "GFX.OUT"
