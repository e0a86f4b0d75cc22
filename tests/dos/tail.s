# TAIL.COM: shows its command tail in brackets, its own path from the end
# of the environment, the first File Control Block's name, and COMSPEC.
.include "dos.inc"
.globl _start
_start:
  mov dl, '['
  DOS 0x02
  mov cl, byte ptr [0x80]
  xor ch, ch
  mov bx, 0x81
  mov ah, 0x40
  mov dx, bx
  mov bx, 1
  int 0x21
  mov dl, ']'
  DOS 0x02
  call print_crlf
  # The environment: strings up to an empty one, a word, the path.
  push ds
  mov ax, word ptr [0x2C]
  mov ds, ax
  xor si, si
env:
  lodsb
  or al, al
  jnz env
  lodsb
  or al, al
  jnz env
  add si, 2
path:
  lodsb
  or al, al
  jz pathend
  mov dl, al
  DOS 0x02
  jmp path
pathend:
  pop ds
  call print_crlf
  # FCB 1: the name of the first word, 11 characters.
  mov cx, 11
  mov si, 0x5D
fcb:
  lodsb
  mov dl, al
  DOS 0x02
  loop fcb
  call print_crlf
  EXIT 0
.include "lib.inc"
