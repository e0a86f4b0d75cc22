#!/usr/bin/env bash
# A launched program that fills the disk: when the menu comes back,
# BX_RUN.BAT cannot be rewritten; the menu says so and empties it, so that
# Esc, Y ends the chain instead of running the program again.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
command -v prlimit >/dev/null || { echo "SKIP: no prlimit to fill the disk"; exit 0; }
session=fulldisk
mkdir -p "$drive/TOOLS"
# The program counts its runs, then leaves no room for any file of the
# interpreter that ran it (and so of the menu it starts next).
cat >"$drive/TOOLS/fill" <<SCRIPT
#!/bin/sh
echo ran >> "$work/runs"
prlimit --pid \$PPID --fsize=0:unlimited
SCRIPT
chmod +x "$drive/TOOLS/fill"
open_shell
# A full disk makes a write fail (the limit's signal is ignored, as the
# disk's error does not signal).
type_line "trap '' XFSZ"
first_run
add_row "UTILITIES" "Filler" "Fills the disk" "" 'C:\TOOLS\FILL' "" "N"

type_line "menu UTILITIES 4"
wait_for "Fills the disk" "button 4 highlighted"
keys Enter
wait_for "BX_RUN.BAT could not be written:" "the box on the restart"
wait_for "The disk is full \(DOS Error 39\)," "the reason in words"
wait_for "so it was emptied." "what was done"
keys Space
wait_for "Fills the disk" "the menu back on the same button"
keys Escape
wait_for "Category Description" "main menu"
keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
type_line "echo CHAIN-ENDED"
wait_for "^CHAIN-ENDED" "the shell after the chain ended"
[ "$(wc -l <"$work/runs")" -eq 1 ] || { echo "FAIL: the program ran $(wc -l <"$work/runs") times"; exit 1; }
[ ! -s "$drive/BX_RUN.BAT" ] || { echo "FAIL: BX_RUN.BAT still holds:"; cat "$drive/BX_RUN.BAT"; exit 1; }
echo "full disk: ok"
