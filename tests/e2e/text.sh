#!/usr/bin/env bash
# Text and names as a Linux user has them, in a real terminal: the File
# Editor changes one character of a UTF-8 file and keeps every other byte,
# a typed new name with an umlaut is made in UTF-8 and in the case typed,
# and an external viewer given as a Linux path (set in a BRAXOLIN.CFG with
# LF line ends) shows a file.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
session=text
mkdir -p "$drive/VIEW"
printf 'Gr\xc3\xbc\xc3\x9fe \xe2\x82\xac \xc5\x82 \xe4\xb8\xad\n' >"$drive/gruss.txt"
printf 'first line of the notes\n' >"$drive/VIEW/notes.txt"
open_shell
first_run
printf 'TXTVIEW = /usr/bin/less\nCLOCKSIZE = N\n' >"$drive/BRAXOLIN.CFG"
add_row "DOS UTILITIES" "Files" "The file handler once more" "" "INTERNAL" "02" "N"

type_line menu
wait_for "A>DOS Utilities" "main menu"
keys a
wait_for "┤DOS UTILITIES├" "the category"
keys c Enter
wait_for "VIEW +< DIRECTORY >" "the file handler"

# The File Editor on the UTF-8 file: ü and ß show, "X" goes before the G
# (the editor starts in insert mode).
keys Tab F Enter
wait_for "Enter file name to edit/create" "the name question"
tmx send-keys -t "$session" -l "gruss.txt"
keys Enter
wait_for "^Grüße" "the UTF-8 text in the editor"
keys X F10
wait_for "VIEW +< DIRECTORY >" "back in the file handler"
cmp -s "$drive/gruss.txt" <(printf 'XGr\xc3\xbc\xc3\x9fe \xe2\x82\xac \xc5\x82 \xe4\xb8\xad\n') ||
  fail "gruss.txt changed beyond the edit: $(od -c "$drive/gruss.txt")"

# A new file named as typed, with an umlaut.
keys Tab F Enter
wait_for "Enter file name to edit/create" "the name question"
tmx send-keys -t "$session" -l "Grün.txt"
keys Enter
sleep 0.3
tmx send-keys -t "$session" -l "ß"
keys F10
wait_for "VIEW +< DIRECTORY >" "back in the file handler"
[ "$(cat "$drive/Grün.txt" 2>/dev/null)" = "ß" ] || fail "Grün.txt not made as typed: $(ls "$drive")"

# /usr/bin/less as the text viewer.
if [ -x /usr/bin/less ]; then
  keys V Enter  # the first letter finds the folder
  wait_for "C:.VIEW" "inside VIEW"
  keys End Enter
  wait_for "C:.VIEW.notes.txt" "the selected file"
  keys V Enter
  wait_for "^first line of the notes" "less shows the file"
  keys q
  wait_for "Braxolin File Handler" "the file handler after less"
fi
keys Escape
wait_for "Program Description" "the category"
keys Escape
wait_for "Category Description" "the main menu"
keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "end of the run"
echo "text: ok"
