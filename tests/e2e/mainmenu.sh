#!/usr/bin/env bash
# The menu in a real terminal: braxolin writes the batch files, menu starts
# it (first run), a program entry added through F10 runs a real program
# through BX_RUN.BAT, the menu comes back on the same button, the developer
# menu (Alt-=) leaves the menu working, and Esc then Y ends the chain with
# the terminal in its normal state.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
session=menu
hello_script
open_shell
first_run

type_line menu
wait_for "A>DOS Utilities" "main menu"
keys a  # the hot key of the highlighted button selects it
wait_for "┤DOS UTILITIES├" "the category by hot key"

# A program entry added through F10: the blank path field opens the file
# picker, Esc leaves it for typing, F10 saves.
keys F10
wait_for "Program Maintenance" "the maintenance box"
keys a
wait_for "Add new Program, Escape abort, F10 save" "the entry editor"
type_line Hello
type_line "Writes a file to prove it ran"
keys Enter
wait_for "Drive A:" "the file picker on the blank path"
keys Escape
wait_for "Path/Filename:" "the entry editor again"
type_line 'c:\tools\hello'
keys F10
wait_for "C>Hello" "the new button"
keys c
wait_for "Writes a file to prove it ran" "button C highlighted"
grep -q 'c:\\tools\\hello' "$drive/BRAXOLIN.DEF" || { echo "FAIL: the entry was not saved as typed"; exit 1; }
keys Enter
# The program runs through BX_RUN.BAT and MENU brings the menu back on the
# same button: its description stands in the description box.
wait_for "┤DOS UTILITIES├" "the menu after the program"
wait_for "│Writes a file to prove it ran" "back on button C"
grep -q "hello ran in $drive/TOOLS" "$drive/TOOLS/ran.txt" || { echo "FAIL: the program did not run"; exit 1; }

keys M-=
wait_for "eta Test Use \*ONLY\*" "developer menu"
keys Escape
wait_for "│DOS Shell and File Manager" "the menu after the developer menu"

keys Escape
wait_for "Category Description" "main menu"
keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "end of the chain"
type_line "stty -a > '$work/stty.txt'; echo STTY-DONE"
wait_for "^STTY-DONE" "the shell again"
if tmx capture-pane -p -t "$session" | grep -qE '[║═╔]'; then
  echo "FAIL: the menu screen was left behind"
  tmx capture-pane -p -t "$session"
  exit 1
fi
grep -qw icanon "$work/stty.txt" && grep -qw echo "$work/stty.txt" || {
  echo "FAIL: terminal left raw"
  exit 1
}
echo "main menu: ok"
