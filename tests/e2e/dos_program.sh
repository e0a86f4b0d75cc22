#!/usr/bin/env bash
# A real DOS program in a real terminal: a menu entry starts SCREEN.COM (one
# of the test programs, tests/dos/screen.s) through BX_RUN.BAT; its yellow
# on blue box is drawn on the terminal, typed keys reach it with their BIOS
# codes, and after Esc the menu comes back on the same button. The same
# program as the file handler's text viewer runs while the menu stays
# loaded, and the file handler's screen comes back after it.
set -euo pipefail
build=${1:?usage: dos_program.sh BUILD_DIR}
source "$(dirname "$0")/tmux.bash"
bin=$(cd "$build" && pwd)
session=dosprog
drive="$work/drive"
fail() {
  echo "FAIL: $*"
  tmx capture-pane -p -t "$session"
  exit 1
}
mkdir -p "$drive/DOS" "$drive/VIEW"
cp "$bin/tests/dos/SCREEN.COM" "$drive/DOS/SCREEN.COM"
printf 'a file to view\n' >"$drive/VIEW/notes.txt"
open_shell
first_run
printf 'TXTVIEW = C:\\DOS\\SCREEN.COM\r\nCLOCKSIZE = N\r\n' >"$drive/BRAXOLIN.CFG"
add_row "DOS UTILITIES" "Box" "A DOS program drawing a box" "" 'C:\DOS\SCREEN.COM' "" "N"
add_row "DOS UTILITIES" "Files" "The file handler once more" "" "INTERNAL" "02" "N"

type_line menu
wait_for "A>DOS Utilities" "main menu"
keys a
wait_for "┤DOS UTILITIES├" "the category"
keys c
wait_for "│A DOS program drawing a box" "button C highlighted"
keys Enter
wait_for "DOS BOX" "the DOS program's box"
# The box's colour: yellow on blue, as the terminal draws it.
tmx capture-pane -p -e -t "$session" | grep "DOS BOX" | grep -q $'\e\\[[0-9;]*m' ||
  fail "the box has no colours"
keys Up
wait_for "KEY 4800" "the Up key's BIOS code"
keys F5
wait_for "KEY 3F00" "F5's BIOS code"
keys Escape
wait_for "┤DOS UTILITIES├" "the menu after the DOS program"
wait_for "│A DOS program drawing a box" "back on button C"

# The text viewer, run while the menu stays loaded.
keys d
wait_for "│The file handler once more" "button D highlighted"
keys Enter
wait_for "VIEW +< DIRECTORY >" "the file handler"
keys V Enter
wait_for "C:.VIEW" "inside VIEW"
keys End Enter
wait_for "C:.VIEW.notes.txt" "the selected file"
keys V Enter
wait_for "DOS BOX" "the DOS program as the viewer"
keys a
wait_for "KEY 1E61" "a key in the viewer"
keys Escape
wait_for "Braxolin File Handler" "the file handler after the DOS program"
keys Escape
wait_for "Program Description" "the category"
keys Escape
wait_for "Category Description" "the main menu"
keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "end of the chain"
type_line "stty -a > '$work/stty.txt'; echo STTY-DONE"
wait_for "^STTY-DONE" "the shell again"
grep -qw icanon "$work/stty.txt" && grep -qw echo "$work/stty.txt" || fail "terminal left raw"
echo "dos program: ok"
