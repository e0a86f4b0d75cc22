# FILTER.COM: standard input to standard output in capitals, as the DOS
# filters (SORT, FIND, MORE) read and write, through handles 0 and 1.
.include "dos.inc"
.globl _start
_start:
again:
  mov bx, 0
  mov cx, 256
  mov dx, offset buf
  DOS 0x3F
  jc fail
  or ax, ax
  jz done
  mov di, ax
  mov cx, ax
  mov si, offset buf
upper:
  mov al, byte ptr [si]
  cmp al, 'a'
  jb keep
  cmp al, 'z'
  ja keep
  sub al, 0x20
  mov byte ptr [si], al
keep:
  inc si
  loop upper
  mov cx, di
  mov bx, 1
  mov dx, offset buf
  DOS 0x40
  jmp again
done:
  EXIT 0
fail:
  EXIT 1
buf: .space 256
