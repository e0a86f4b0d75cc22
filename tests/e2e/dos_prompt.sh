#!/usr/bin/env bash
# The DOS prompt in a real terminal: the C> Prompt entry opens bxcmd's own
# prompt, where DIR, TYPE, COPY and the line history work and EXIT brings
# the menu back at the same button; a launched batch file holding EXIT
# returns to the menu too.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
session=prompt
mkdir -p "$drive/TOOLS"
printf 'hello from a\r\n' >"$drive/A.TXT"
printf '@ECHO OFF\r\nECHO before exit> EXITED.TXT\r\nEXIT\r\n' >"$drive/TOOLS/EXITER.BAT"
open_shell
first_run

# Third in its category: a batch file that says EXIT.
add_row "DOS UTILITIES" "Exiter" "A batch file that says EXIT" "" 'C:\TOOLS\EXITER.BAT' "" "N"

type_line menu
wait_for "A>DOS Utilities" "main menu"
keys a
wait_for "┤DOS UTILITIES├" "the category"
keys b
wait_for "│True DOS C> prompt" "button B highlighted"
keys Enter
wait_for "Type EXIT to return to Braxolin" "the text before the prompt"
wait_for '^C:\\>$' "the DOS prompt"

type_line "dir"
wait_for "bytes free" "the listing"
wait_for '^A        TXT +14 ' "A.TXT in the listing"
type_line "type a.txt"
wait_for "^hello from a" "TYPE"
type_line "copy A.TXT B.TXT"
wait_for "1 file\(s\) copied" "COPY"
cmp "$drive/A.TXT" "$drive/B.TXT" || { echo "FAIL: the copy differs"; exit 1; }
# Up twice brings back TYPE from the history.
keys Up Up Enter
for _ in $(seq 100); do
  [ "$(tmx capture-pane -p -t "$session" | grep -c '^hello from a')" -ge 2 ] && break
  sleep 0.1
done
[ "$(tmx capture-pane -p -t "$session" | grep -c '^hello from a')" -ge 2 ] ||
  { echo "FAIL: the history"; tmx capture-pane -p -t "$session"; exit 1; }

type_line "exit"
wait_for "Press any key to continue" "the pause after EXIT"
keys x
wait_for "┤DOS UTILITIES├" "the menu after the prompt"
wait_for "│True DOS C> prompt" "back on button B"

keys c
wait_for "│A batch file that says EXIT" "button C highlighted"
keys Enter
# Once the batch file has run, Braxolin has ended; the menu that shows
# afterwards is the one the chain brought back.
for _ in $(seq 100); do [ -f "$drive/TOOLS/EXITED.TXT" ] && break; sleep 0.1; done
grep -q "before exit" "$drive/TOOLS/EXITED.TXT" || { echo "FAIL: the batch file did not run"; exit 1; }
wait_for "│A batch file that says EXIT" "the menu after the batch file"

keys Escape
wait_for "Category Description" "main menu"
keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "end of the chain"
echo "dos prompt: ok"
