# KEYS.COM: shows the BIOS code of every key (INT 16h AH=10h) until Esc,
# through the BIOS teletype, so that DOS never looks at the keys (DOS's
# output would take a Ctrl-C waiting in the buffer for a break).
.include "dos.inc"
.globl _start
_start:
  mov ah, 0x10
  int 0x16
  mov bx, ax
  mov cx, 4
digit:
  rol bx, 4
  mov al, bl
  and al, 0x0F
  add al, '0'
  cmp al, '9'
  jbe 1f
  add al, 'A' - '9' - 1
1:
  mov ah, 0x0E
  int 0x10
  loop digit
  mov ax, 0x0E0D
  int 0x10
  mov ax, 0x0E0A
  int 0x10
  cmp bx, 0x011B
  jne _start
  EXIT 0
