# SCREEN.COM: a full-screen program: clears the screen, draws a yellow on
# blue box into the text buffer directly, shows the BIOS code of every key
# in it, and ends on Esc.
.include "dos.inc"
.globl _start
_start:
  mov ax, 0x0003
  int 0x10
  mov ax, 0xB800
  mov es, ax
  # Rows 5 to 9, columns 20 to 59: the frame and its inside.
  mov dh, 5
row:
  mov dl, 20
col:
  mov al, dh
  mov bl, 80
  mul bl
  add al, dl
  adc ah, 0
  shl ax, 1
  mov di, ax
  mov al, ' '
  cmp dh, 5
  je edge
  cmp dh, 9
  je edge
  cmp dl, 20
  je side
  cmp dl, 59
  je side
  jmp put
edge:
  mov al, 0xCD
  jmp put
side:
  mov al, 0xBA
put:
  mov ah, 0x1E
  stosw
  inc dl
  cmp dl, 60
  jb col
  inc dh
  cmp dh, 10
  jb row
  mov si, offset title
  mov di, (6 * 80 + 34) * 2
  call text
  # The cursor goes out of sight.
  mov cx, 0x2000
  mov ah, 0x01
  int 0x10
keyloop:
  mov ah, 0x00
  int 0x16
  push ax
  mov di, (8 * 80 + 34) * 2
  mov si, offset keylabel
  call text
  pop ax
  push ax
  mov cx, 4
hex:
  rol ax, 4
  push ax
  and al, 0x0F
  add al, '0'
  cmp al, '9'
  jbe digit
  add al, 7
digit:
  mov ah, 0x1E
  stosw
  pop ax
  loop hex
  pop ax
  cmp ax, 0x011B
  jne keyloop
  mov ax, 0x0003
  int 0x10
  EXIT 0
# DS:SI, zero-ended, to ES:DI in yellow on blue.
text:
  lodsb
  or al, al
  jz 1f
  mov ah, 0x1E
  stosw
  jmp text
1:
  ret
title: .asciz "DOS BOX"
keylabel: .asciz "KEY "
