#!/usr/bin/env bash
# Job control through the interpreter: the menu started with menu (bxcmd
# running MENU.BAT running braxolin) is stopped as Ctrl-Z stops a job (the
# menu reads the terminal raw, so the stop signal goes to the terminal's
# foreground group from outside) and continued with fg, twice; each time
# the menu comes back and takes keys, and the chain then ends with the
# terminal in its normal state.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
session=jobs
open_shell
first_run

# What the terminal does for Ctrl-Z: SIGTSTP to its foreground group.
stop_job() {
  local tpgid
  tpgid=$(ps -o tpgid= -p "$(tmx display -p -t "$session" '#{pane_pid}')" | tr -d ' ')
  kill -TSTP -- "-$tpgid"
}

type_line menu
wait_for "A>DOS Utilities" "main menu"
for round in 1 2; do
  stop_job
  wait_for "Stopped" "the job stopped (round $round)"
  wait_for '^> ?$' "the shell prompt after the stop (round $round)"
  tmx send-keys -t "$session" C-l
  type_line fg
  wait_for "A>DOS Utilities" "the menu back after fg (round $round)"
  keys a
  wait_for "┤DOS UTILITIES├" "a key taken after fg (round $round)"
  keys Escape
  wait_for "A>DOS Utilities" "main menu again (round $round)"
done
keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "end of the chain"
type_line "stty -a > '$work/stty.txt'; echo STTY-DONE"
wait_for "^STTY-DONE" "the shell again"
grep -qw icanon "$work/stty.txt" && grep -qw echo "$work/stty.txt" ||
  { echo "FAIL: terminal left raw"; exit 1; }
echo "job control: ok"
