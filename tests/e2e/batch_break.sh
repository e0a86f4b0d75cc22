#!/usr/bin/env bash
# Ctrl-C in a batch file, in a real terminal: at PAUSE it asks "Terminate
# batch job (Y/N)?" and Y stops before the DEL that follows; N goes on; in
# a loop of bxcmd's own it asks as well; under menu the menu comes back
# after Y instead of the login shell.
set -euo pipefail
build=${1:?usage: batch_break.sh BUILD_DIR}
source "$(dirname "$0")/tmux.bash"
bin=$(cd "$build" && pwd)
session=break
drive="$work/drive"
mkdir -p "$drive/BX"
printf 'keep\r\n' >"$drive/A.DAT"
printf '@ECHO OFF\r\nECHO Press Ctrl-C to cancel\r\nPAUSE\r\nDEL *.DAT\r\nECHO deleted\r\n' \
  >"$drive/ASK.BAT"
printf '@ECHO OFF\r\nECHO looping\r\n:TOP\r\nGOTO TOP\r\n' >"$drive/LOOP.BAT"
open_shell

# Y at PAUSE: nothing after it runs.
type_line "bxcmd ASK.BAT; echo status=\$?"
wait_for "Press any key to continue" "the pause"
keys C-c
wait_for "Terminate batch job \(Y/N\)\?" "the question at PAUSE"
keys y
wait_for "^status=" "the end of the batch job"
[ -f "$drive/A.DAT" ] || { echo "FAIL: the DEL after PAUSE ran"; exit 1; }
if tmx capture-pane -p -t "$session" | grep -q "^deleted"; then
  echo "FAIL: the batch file went on after Y"
  exit 1
fi

# Ctrl-C while bxcmd itself runs a loop: N goes on, Y stops.
type_line "clear; bxcmd LOOP.BAT; echo looped=\$?"
wait_for "^looping" "the loop"
keys C-c
wait_for "Terminate batch job \(Y/N\)\? *$" "the question in the loop"
keys n
wait_for "Terminate batch job \(Y/N\)\? N" "N echoed"
keys C-c
for _ in $(seq 100); do
  [ "$(tmx capture-pane -p -t "$session" | grep -c 'Terminate batch job')" -ge 2 ] && break
  sleep 0.1
done
keys y
wait_for "^looped=" "the end of the loop"

# Under menu: Y brings the menu back. A stand-in for Braxolin launches a
# batch file that pauses before a DEL, then quits on its second run.
stand_in_menu 'ECHO Press Ctrl-C to cancel' 'PAUSE' 'DEL C:\\*.DAT' 'C:' 'MENU CAT 2'
type_line "clear; menu; echo chain=\$?"
wait_for "Press any key to continue" "the pause in BX_RUN.BAT"
keys C-c
wait_for "Terminate batch job \(Y/N\)\?" "the question under menu"
keys y
wait_for "^chain=" "the end of the chain"
wait_for "Type MENU to activate Braxolin" "the second run's start text"
[ -f "$drive/A.DAT" ] || { echo "FAIL: the DEL under menu ran"; exit 1; }
diff <(printf 'braxolin //E0 //BC START\nbraxolin //E0 //BC START\n') "$drive/BX/RUNS.LOG" ||
  { echo "FAIL: the menu did not come back"; exit 1; }
echo "batch break: ok"
