# EXITCODE.COM N: ends with errorlevel N (a decimal number in the tail).
.include "dos.inc"
.globl _start
_start:
  mov si, 0x81
  xor bx, bx
next:
  lodsb
  cmp al, ' '
  je next
  sub al, '0'
  jb done
  cmp al, 9
  ja done
  mov bh, 0
  xchg ax, bx
  mov cl, 10
  mul cl
  add al, bl
  mov bl, al
  jmp next
done:
  mov al, bl
  mov ah, 0x4C
  int 0x21
