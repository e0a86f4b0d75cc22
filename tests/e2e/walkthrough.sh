#!/usr/bin/env bash
# A new user's first session in a real terminal: braxolin prepares a fresh
# drive, menu asks the two first-run questions (start at login: yes, the
# tutorial: no), every category of the default menu is visited and the
# tutorial entry launched, the file handler, the contact manager (a contact
# added) and the label manager (a label printed) are opened and left, a setting changed in
# the System Configuration holds after a restart, a password given to an
# entry refuses a wrong one and lets the right one in, and at the end only
# the menu's own files are left in the drive and the terminal is sane.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
session=walk

text() { tmx send-keys -t "$session" -l "$1"; }
# The user already has a start-up file.
printf 'PROMPT $P$G\r\nPATH C:\\DOS\r\n' >"$drive/AUTOEXEC.BAT"
cp "$drive/AUTOEXEC.BAT" "$work/autoexec.old"

# Labels go to a file; the tmux server, and so the shell, inherits it.
export BRAXOLIN_PRN="$work/printer.txt"
open_shell

type_line braxolin
wait_for "Type MENU to execute Braxolin!" "the hint of braxolin"

type_line menu
wait_for "Do you want Braxolin to start automatically" "start-up question"
keys y
wait_for "AUTOEXEC.BAT updated, saved to AUTOEXEC.BAK" "start-up file updated"
cmp -s "$work/autoexec.old" "$drive/AUTOEXEC.BAK" || fail "AUTOEXEC.BAK is not the old start-up file"
cmp -s <(cat "$work/autoexec.old" && printf '\r\n\r\nMENU\r\n\r\n') "$drive/AUTOEXEC.BAT" ||
  fail "AUTOEXEC.BAT does not end in the MENU line"
keys Enter
wait_for "tutorial Slide Show" "tutorial question"
# On Linux the login file starts the menu: one marked block.
[ "$(grep -c '^# >>> Braxolin: start the menu at login' "$drive/.profile")" = 1 ] ||
  fail "no start-up block in ~/.profile"
keys n
wait_for "Category Description" "the main menu"
for b in "A>DOS Utilities" "B>DOS Functions" "C>Utilities" "D>Tutorial"; do
  wait_for "$b" "category $b on the main menu"
done

# Polls until no line matches: a box drawn over a menu is gone, so the
# menu's next pass (which discards typed-ahead keys) has begun.
wait_gone() {
  local pattern=$1 what=$2
  for _ in $(seq 100); do
    if ! tmx capture-pane -p -t "$session" | grep -qE -- "$pattern"; then return 0; fi
    sleep 0.1
  done
  fail "$what"
}
# Esc back to the main menu; the next key waits for it, since Esc with a
# key right behind it is what a terminal sends for Alt and that key.
to_main() {
  keys Escape
  wait_for "Escape key to Quit" "the main menu"
}
# Every menu opens on button A. A hot key highlights its button and the
# second press enters it; the hot key of the highlighted button enters at once.
press() {
  if [ "$1" = a ]; then keys a; else keys "$1" "$1"; fi
}
visit() {
  local key=$1 title=$2
  shift 2
  press "$key"
  wait_for "┤$title├" "category $title"
  for b in "$@"; do wait_for "$b" "$b in $title"; done
}
visit a "DOS UTILITIES" "A>File Handler" "B>C> Prompt"
to_main
visit b "DOS FUNCTIONS" "A>CHKDSK" "E>DISKCOPY" "I>TREE"
to_main
visit c "UTILITIES" "A>Screen Blanker" "B>Contact Manager" "C>Label Manager"
to_main
visit d "TUTORIAL" "A>Tutorial"
# The tutorial entry runs bxdemo through BX_RUN.BAT; the menu comes back.
keys Enter
wait_for "Escape end" "the tutorial slide show"
keys Escape
wait_for "┤TUTORIAL├" "the menu after the tutorial"
to_main

# The file handler lists the drive and Escape leaves it.
visit a "DOS UTILITIES"
press a
wait_for "Braxolin File Handler" "the file handler"
wait_for "BRAXOLIN.DEF" "the drive listed"
keys Escape
wait_for "┤DOS UTILITIES├" "back from the file handler"
to_main

# The contact manager: the sample card, one contact added, Quit.
visit c "UTILITIES"
press b
wait_for "Name: Dana Whitfield" "the sample contact"
keys a
wait_for "F10 accept, ESCAPE abort" "the form of a new contact"
type_line "Ann Example"
type_line "Example Ltd"
keys F10
wait_for "Commands: Add Edit" "the contact commands again"
wait_for "Name: Ann Example" "the new contact shown"
keys PgDn
wait_for "Name: Dana Whitfield" "the next contact"
keys q
wait_for "┤UTILITIES├" "back from the contact manager"
grep -aq "Ann Example" "$drive/CONTACT.DBF" || fail "the new contact is not in CONTACT.DBF"

# The label manager: the sample label printed, then Quit.
press c
wait_for "Braxolin Label Manager" "the label manager"
wait_for "Labels Quit" "the label commands"
keys l
wait_for "Select label type:" "the label sizes"
keys Enter
for _ in $(seq 100); do
  grep -q "Dana Whitfield" "$work/printer.txt" 2>/dev/null && break
  sleep 0.1
done
grep -q "Dana Whitfield" "$work/printer.txt" 2>/dev/null || fail "no label printed"
wait_gone "Select label type:" "the label sizes closed"
wait_for "Labels Quit" "the label commands after printing"
keys q
wait_for "┤UTILITIES├" "back from the label manager"
to_main

# System Configuration: one press of a hot key is to select a button.
keys F10
wait_for "Category Maintenance" "the maintenance box"
keys s
wait_for "System Configuration, F10 save, ESCAPE abort" "the configuration screen"
keys Down Down
text N
wait_for "Double-click enabled: N" "the new setting typed"
keys F10
wait_gone "System Configuration" "the configuration screen closed"
wait_for "Escape key to Quit" "the main menu after saving"
grep -q $'^DCLICK = N\r$' "$drive/BRAXOLIN.CFG" || fail "DCLICK not saved"

keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "end of the first run"
type_line menu
wait_for "Escape key to Quit" "the main menu after the restart"
if tmx capture-pane -p -t "$session" | grep -q "Do you want"; then fail "first-run question again"; fi
keys c
wait_for "┤UTILITIES├" "one hot-key press enters the category"

# A password on the label manager through F10, Edit.
keys Down
wait_for "│Label printer and mailing list manager" "Label Manager highlighted"
keys F10
wait_for "Program Maintenance" "the program maintenance box"
keys e
wait_for "Edit Program, Escape abort, F10 save" "the entry editor"
keys Enter Enter
text secret
wait_for "Password: +\*\*\*\*\*\*  " "the password shown as stars"
keys F10
wait_gone "Edit Program" "the entry editor closed"
wait_for "┤UTILITIES├" "the category after the edit"
if grep -aqi secret "$drive/BRAXOLIN.DEF"; then fail "the password stored readable"; fi
keys c
wait_for "Enter password:" "the password prompt"
text wrong
keys Enter
wait_for "Invalid password entered! Press any key" "a wrong password refused"
keys x
wait_gone "Invalid password" "the category after the refusal"
keys c
wait_for "Enter password:" "the password prompt again"
text Secret
keys Enter
wait_for "Braxolin Label Manager" "the right password lets the user in"
keys q
wait_for "┤UTILITIES├" "back from the label manager"
to_main
keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "the end of the session"

# Only the menu's own files stay (and the login file the first run added to):
# no index, label definition or temporary file.
expected=".profile AUTOEXEC.BAK AUTOEXEC.BAT BRAXOLIN.CFG BRAXOLIN.DEF BRAXOLIN.PTR BX_RUN.BAT CONTACT.DBF LABELS.DBF MENU.BAT"
left=$(cd "$drive" && ls -A | sort | tr '\n' ' ' | sed 's/ $//')
[ "$left" = "$expected" ] || fail "files left in the drive: $left"

type_line "stty -a > '$work/stty.txt'; echo STTY-DONE"
wait_for "^STTY-DONE" "the shell again"
if tmx capture-pane -p -t "$session" | grep -qE '[║═╔]'; then fail "the menu screen was left behind"; fi
grep -qw icanon "$work/stty.txt" && grep -qw echo "$work/stty.txt" || fail "terminal left raw"
echo "walkthrough: ok"
