# MZRELOC.EXE: an .EXE whose header is written here word by word. Its code
# and data lie in two segments and its stack in a third; the two
# relocations make DS and a far pointer in the data right wherever DOS
# loads it. It prints through the far call and ends with errorlevel 42.
.intel_syntax noprefix
.code16
.globl _start
_start:
header:
  .ascii "MZ"
  .word (file_end - header) % 512           # bytes in the last page
  .word (file_end - header + 511) / 512     # pages
  .word 2                                   # relocations
  .word (code - header) / 16                # header paragraphs
  .word 0x0010                              # at least this much more
  .word 0xFFFF                              # at most
  .word (stack - code) / 16                 # SS
  .word 0x0100                              # SP
  .word 0                                   # checksum
  .word 0                                   # IP
  .word 0                                   # CS
  .word relocs - header                     # relocation table
  .word 0                                   # overlay
relocs:
  .word data_seg_word - code, 0
  .word far_seg_word - data, (data - code) / 16
  .balign 16, 0
code:
  .byte 0xB8                                # mov ax, the data segment
data_seg_word:
  .word (data - code) / 16
  mov ds, ax
  call dword ptr [far_print - data]
  mov ax, 0x4C2A
  int 0x21
print:
  mov dx, offset message - data
  mov ah, 0x09
  int 0x21
  retf
  .balign 16, 0
data:
far_print:
  .word print - code
far_seg_word:
  .word 0
message:
  .ascii "Relocated and running\r\n$"
  .balign 16, 0
stack:
  .space 0x100
file_end:
