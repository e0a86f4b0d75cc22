#!/usr/bin/env bash
# The menu chain in a real terminal: "menu" runs C:\MENU.BAT, a stand-in for
# Braxolin launches a program through BX_RUN.BAT, PAUSE takes one key
# without Enter, MENU comes back, and the start text ends the chain with
# the terminal in its normal state.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
session=chain

stand_in_menu 'ECHO launched' 'PAUSE' 'C:' 'MENU CAT 2'

tmx new-session -d -s "$session" -x 80 -y 25 -c "$drive" \
  "env BRAXOLIN_DRIVES='C=$drive' PATH='$bin:$PATH' menu; stty -a > '$work/stty.txt'; echo chain-finished; sleep 60"

wait_for "Press any key to continue" "PAUSE in the launched program's batch file"
keys x
wait_for "chain-finished" "the end of the chain"
screen=$(tmx capture-pane -p -t "$session")
grep -q "Type MENU to activate Braxolin" <<<"$screen" || fail "the start text"
if grep -q "Press any key" <<<"$screen"; then
  fail "CLS did not clear the screen"
fi
diff <(printf 'braxolin //E0 //BC START\nbraxolin //E0 //BC START CAT 2\n') "$drive/BX/RUNS.LOG" ||
  fail "the runs of braxolin"
grep -qw icanon "$work/stty.txt" && grep -qw echo "$work/stty.txt" || fail "terminal left raw"
if grep -qw -- -icanon "$work/stty.txt" || grep -qw -- -echo "$work/stty.txt"; then
  fail "terminal left raw"
fi
echo "menu chain: ok"
