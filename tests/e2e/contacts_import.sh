#!/usr/bin/env bash
# Contacts brought in from other programs in a real terminal: a CSV file
# imported from the command line and one through the contact manager's
# I/O command, each new contact then shown by the contact manager.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
session=contacts
open_shell
first_run

printf 'NAME,COMPANY,CITY,WORKPHONE\r\n"Ren\xc3\xa9 Lef\xc3\xa8vre","Caf\xc3\xa9, Ltd",Lyon,(503) 555-0177\r\n' \
  >"$drive/friends.csv"
type_line "braxolin --import-contacts friends.csv"
wait_for "^1 contact added to CONTACT.DBF, 0 left out" "the import report"

type_line menu
wait_for "A>DOS Utilities" "main menu"
keys c c
wait_for "┤UTILITIES├" "the utilities"
keys b b
wait_for "Name: René Lefèvre" "the imported contact (the only one)"
wait_for "Company: Café, Ltd" "its company"
wait_for "Work : 503-555-0177" "its number in the table's form"
wait_for "Call Quit I/O" "the I/O command"

# Through the manager: the I/O command, Import, a file name.
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zo\xc3\xab Quinn\r\nNOTE:From the phone\r\nEND:VCARD\r\n' \
  >"$drive/ZOE.VCF"
keys i
wait_for "Import from a file" "the I/O choice"
keys Enter
wait_for "Import from" "the file name question"
type_line "ZOE.VCF"
wait_for "1 contact added, 0 left out." "the import report in a box"
keys Space
wait_for "Name: Zoë Quinn" "the contact imported in the manager"
wait_for "Notes: From the phone" "its note"
keys q
wait_for "┤UTILITIES├" "back from the contact manager"
keys Escape
wait_for "Escape key to Quit" "the main menu"
keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "end of the chain"
echo "contacts import: ok"
