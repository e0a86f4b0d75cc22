#!/usr/bin/env bash
# The file handler in a real terminal: opened from a menu button, it runs a
# script through Run File, whose output stays until a key is pressed (a
# failing script's too), the batch chain brings the next run straight back
# into the file handler, in the folder it showed, and leaving it shows the
# main menu with the button of the entry that opened it.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
session=files
hello_script
printf '#!/bin/sh\necho "oops: the disk is on fire"\nexit 1\n' >"$drive/TOOLS/oops"
chmod +x "$drive/TOOLS/oops"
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
keys h Enter  # the letter finds the script
wait_for "C:.TOOLS.hello" "the selected file"
keys Enter
for _ in $(seq 100); do [ -f "$drive/TOOLS/ran.txt" ] && break; sleep 0.1; done
grep -q "hello ran in $drive/TOOLS" "$drive/TOOLS/ran.txt" || { echo "FAIL: the script did not run"; exit 1; }
wait_for "Press any key to return to Braxolin" "the output kept after Run File"
keys Enter

# The next run opens in the file handler, in TOOLS on the script run.
wait_for "Drive A:" "the file handler after the script"
wait_for "File Handler" "the file handler's title after the script"
wait_for "C:.TOOLS" "still in TOOLS"

# A script that fails: its words stay on the screen until a key.
keys Down Enter
wait_for "C:.TOOLS.oops" "the failing script selected"
keys Enter
wait_for "^oops: the disk is on fire" "the script's output"
wait_for "Press any key to return to Braxolin" "the pause after it"
sleep 1
tmx capture-pane -p -t "$session" | grep -q "^oops: the disk is on fire" ||
  { echo "FAIL: the output went before a key"; tmx capture-pane -p -t "$session"; exit 1; }
keys Enter
wait_for "C:.TOOLS" "the file handler back in TOOLS"

# Leaving it shows the main menu with button 3 highlighted.
keys Escape
wait_for "Category Description" "the main menu"
wait_for "│Several internal utility programs" "button 3 of the main menu"

keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "end of the chain"
echo "file handler: ok"
