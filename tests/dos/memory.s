# MEMORY.COM: DOS memory blocks: shrink, allocate, too much, resize, free.
.include "dos.inc"
.globl _start
_start:
  mov sp, 0x0FFE
  mov bx, 0x0100
  DOS 0x4A
  RESULT t_shrink
  mov bx, 0x0100
  DOS 0x48
  RESULT t_alloc
  mov es, ax
  mov bx, 0xFFFF
  DOS 0x48
  RESULT t_toomuch
  # BX now holds the largest block: it must be one that can be had.
  DOS 0x48
  RESULT t_largest
  push es
  mov es, ax
  DOS 0x49
  RESULT t_freelargest
  pop es
  mov bx, 0x0200
  DOS 0x4A
  RESULT t_resize
  DOS 0x49
  RESULT t_free
  # A segment that is no block of DOS's.
  mov ax, es
  inc ax
  mov es, ax
  DOS 0x49
  RESULT t_freeagain
  EXIT 0
t_shrink: .ascii "shrink $"
t_alloc: .ascii "allocate $"
t_toomuch: .ascii "too much $"
t_largest: .ascii "largest $"
t_freelargest: .ascii "free largest $"
t_resize: .ascii "resize $"
t_free: .ascii "free $"
t_freeagain: .ascii "free a non-block $"
.include "lib.inc"
