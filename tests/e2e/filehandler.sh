#!/usr/bin/env bash
# The file handler in a real terminal: opened from a menu button, it runs a
# script through Run File, the batch chain brings the next run straight
# back into the file handler, and leaving it shows the main menu with the
# button of the entry that opened it.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
session=files
hello_script
open_shell
first_run

# A second entry for the file handler, third in its category.
add_row "DOS UTILITIES" "Files" "The file handler once more" "" "INTERNAL" "02" "N"

type_line menu
wait_for "A>DOS Utilities" "main menu"
keys a
wait_for "┤DOS UTILITIES├" "the category"
keys c
wait_for "│The file handler once more" "button C highlighted"
keys Enter
wait_for "File Handler" "the file handler"
wait_for "TOOLS +< DIRECTORY >" "the folder in the browser"

# Into the folder, onto the script, and Run File (the first command).
keys Enter
wait_for "C:.TOOLS" "inside TOOLS"
keys End Enter
wait_for "C:.TOOLS.hello" "the selected file"
keys Enter
for _ in $(seq 100); do [ -f "$drive/TOOLS/ran.txt" ] && break; sleep 0.1; done
grep -q "hello ran in $drive/TOOLS" "$drive/TOOLS/ran.txt" || { echo "FAIL: the script did not run"; exit 1; }

# The next run opens in the file handler; leaving it shows the main menu
# with button 3 highlighted.
wait_for "Drive A:" "the file handler after the script"
wait_for "File Handler" "the file handler's title after the script"
keys Escape
wait_for "Category Description" "the main menu"
wait_for "│Several internal utility programs" "button 3 of the main menu"

keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "end of the chain"
echo "file handler: ok"
