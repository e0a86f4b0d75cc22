# HELLO.COM: a line of console text and the end.
.include "dos.inc"
.globl _start
_start:
  PRINT msg
  EXIT 0
msg: .ascii "Hello from DOS\r\n$"
