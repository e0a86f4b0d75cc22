#!/usr/bin/env bash
# The menu chain in a real terminal: "menu" runs C:\MENU.BAT, a stand-in for
# Braxolin launches a program through BX_RUN.BAT, PAUSE takes one key
# without Enter, MENU comes back, and the start text ends the chain with
# the terminal in its normal state.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
work=$(mktemp -d)
session="bxmenu$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/BX"
printf 'ECHO OFF\r\nC:\r\nCD \\BX\r\nBRAXOLIN //E0 //BC START %%1 %%2\r\nBX_RUN\r\n' >"$work/MENU.BAT"
cat >"$work/BX/braxolin" <<'SCRIPT'
#!/bin/sh
echo "braxolin $*" >> RUNS.LOG
if [ -f LAUNCHED ]; then
  printf 'CLS\r\nECHO Type MENU to activate Braxolin\r\n\r\n' > BX_RUN.BAT
else
  touch LAUNCHED
  printf 'ECHO launched\r\nPAUSE\r\nC:\r\nMENU CAT 2\r\n' > BX_RUN.BAT
fi
SCRIPT
chmod +x "$work/BX/braxolin"

tmux new-session -d -s "$session" -x 80 -y 25 \
  "cd '$work' && BRAXOLIN_DRIVES='C=$work' PATH='$build':\"\$PATH\" menu; stty -a > '$work/stty.txt'; echo chain-finished; sleep 60"

wait_for() {
  for _ in $(seq 1 100); do
    if tmux capture-pane -p -t "$session" | grep -q "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1" >&2
  tmux capture-pane -p -t "$session" >&2
  exit 1
}

wait_for "Press any key to continue"
tmux send-keys -t "$session" x
wait_for "chain-finished"
screen=$(tmux capture-pane -p -t "$session")
grep -q "Type MENU to activate Braxolin" <<<"$screen"
if grep -q "Press any key" <<<"$screen"; then
  echo "CLS did not clear the screen" >&2
  exit 1
fi
diff <(printf 'braxolin //E0 //BC START\nbraxolin //E0 //BC START CAT 2\n') "$work/BX/RUNS.LOG"
grep -qw icanon "$work/stty.txt" && grep -qw echo "$work/stty.txt"
if grep -qw -- -icanon "$work/stty.txt" || grep -qw -- -echo "$work/stty.txt"; then
  echo "terminal left raw" >&2
  exit 1
fi
echo "menu chain: ok"
