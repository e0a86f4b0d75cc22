# EXEC.COM: runs CHILD.COM with the tail " 7" and shows its return code.
.include "dos.inc"
.globl _start
_start:
  mov sp, 0x0FFE
  mov bx, 0x0100
  DOS 0x4A
  mov word ptr [params + 2], offset tail
  mov word ptr [params + 4], cs
  mov word ptr [params + 6], 0x5C
  mov word ptr [params + 8], cs
  mov word ptr [params + 10], 0x6C
  mov word ptr [params + 12], cs
  mov dx, offset child
  mov bx, offset params
  mov ax, 0x4B00
  int 0x21
  RESULT t_exec
  DOS 0x4D
  push ax
  PRINT t_code
  pop ax
  call print_hex
  call print_crlf
  mov dx, offset missing
  mov bx, offset params
  mov ax, 0x4B00
  int 0x21
  RESULT t_missing
  EXIT 3
child: .asciz "CHILD.COM"
missing: .asciz "NOWHERE.COM"
tail: .byte 2
  .ascii " 7\r"
params: .space 14
t_exec: .ascii "exec $"
t_code: .ascii "code $"
t_missing: .ascii "exec missing $"
.include "lib.inc"
