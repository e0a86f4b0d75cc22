# FILES.COM: file services over the drive map, one result a line.
.include "dos.inc"
.globl _start
_start:
  # Create, write, seek, read back, size, close.
  mov dx, offset name1
  xor cx, cx
  DOS 0x3C
  RESULT t_create
  mov bx, ax
  mov dx, offset data
  mov cx, 11
  DOS 0x40
  RESULT t_write
  mov dx, 6
  xor cx, cx
  mov ax, 0x4200
  int 0x21
  RESULT t_seek
  mov dx, offset buf
  mov cx, 5
  DOS 0x3F
  RESULT t_read
  mov byte ptr [buf + 5], '$'
  PRINT buf
  call print_crlf
  xor cx, cx
  xor dx, dx
  mov ax, 0x4202
  int 0x21
  call print_hex
  call print_crlf
  DOS 0x3E
  RESULT t_close
  # Rename, and the old name is gone.
  mov dx, offset name1
  mov di, offset name2
  DOS 0x56
  RESULT t_rename
  mov dx, offset name1
  mov ax, 0x3D00
  int 0x21
  RESULT t_openold
  # Find first and next.
  mov dx, offset pattern
  mov cx, 0
  DOS 0x4E
  RESULT t_find
  PRINT dta_name_label
  mov si, 0x80 + 0x1E
show:
  lodsb
  or al, al
  jz shown
  mov dl, al
  DOS 0x02
  jmp show
shown:
  call print_crlf
  DOS 0x4F
  RESULT t_findnext
  # Attributes, then a folder made, entered, shown, left and removed.
  mov dx, offset name2
  mov ax, 0x4300
  int 0x21
  RESULT t_attr
  mov dx, offset sub
  DOS 0x39
  RESULT t_mkdir
  mov dx, offset sub
  DOS 0x3B
  RESULT t_chdir
  mov si, offset buf
  mov dl, 0
  DOS 0x47
  mov si, offset buf
cwd:
  lodsb
  or al, al
  jz cwdend
  mov dl, al
  DOS 0x02
  jmp cwd
cwdend:
  call print_crlf
  mov dx, offset up
  DOS 0x3B
  mov dx, offset sub
  DOS 0x3A
  RESULT t_rmdir
  # Delete twice.
  mov dx, offset name2
  DOS 0x41
  RESULT t_delete
  mov dx, offset name2
  DOS 0x41
  RESULT t_delete2
  # Nothing outside the mapped drives.
  mov dx, offset outside
  mov ax, 0x3D00
  int 0x21
  RESULT t_outside
  mov dx, offset escape
  mov ax, 0x3D00
  int 0x21
  RESULT t_escape
  EXIT 0

name1: .asciz "TEST.DAT"
name2: .asciz "renamed.dat"
pattern: .asciz "*.DAT"
sub: .asciz "SUB"
up: .asciz ".."
outside: .asciz "Q:\\X.TXT"
escape: .asciz "C:\\..\\..\\..\\..\\ETC\\PASSWD"
data: .ascii "HELLO WORLD"
t_create: .ascii "create $"
t_write: .ascii "write $"
t_seek: .ascii "seek $"
t_read: .ascii "read $"
t_close: .ascii "close $"
t_rename: .ascii "rename $"
t_openold: .ascii "open old $"
t_find: .ascii "find $"
dta_name_label: .ascii "name $"
t_findnext: .ascii "find next $"
t_attr: .ascii "attributes $"
t_mkdir: .ascii "mkdir $"
t_chdir: .ascii "chdir $"
t_rmdir: .ascii "rmdir $"
t_delete: .ascii "delete $"
t_delete2: .ascii "delete again $"
t_outside: .ascii "unmapped drive $"
t_escape: .ascii "above the root $"
buf: .space 80
.include "lib.inc"
