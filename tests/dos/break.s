# BREAK.COM: catches Ctrl-Break (INT 1Bh) and Ctrl-C (INT 23h) in handlers
# of its own that only take note, reads characters through DOS (which looks
# for Ctrl-C) until "q", shows what it noted and ends with errorlevel 5.
.include "dos.inc"
.globl _start
_start:
  mov dx, offset on_ctrl_c
  mov ax, 0x2523
  int 0x21
  mov dx, offset on_break
  mov ax, 0x251B
  int 0x21
again:
  DOS 0x08
  cmp al, 'q'
  jne again
  PRINT label
  mov ax, word ptr [noted]
  call print_hex
  call print_crlf
  EXIT 5
on_ctrl_c:
  mov byte ptr cs:[noted], 1
  iret
on_break:
  mov byte ptr cs:[noted + 1], 1
  iret
noted: .word 0
label: .ascii "noted $"
.include "lib.inc"
