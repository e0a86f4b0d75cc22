#!/usr/bin/env bash
# The menu killed outright (SIGKILL, which it cannot catch) under menu:
# the interpreter that ran it gives the terminal back as it was before,
# with the main screen, the cursor shown and mouse reporting off, and the
# chain ends as after a quit.
set -euo pipefail
build=${1:?usage: killed.sh BUILD_DIR}
source "$(dirname "$0")/tmux.bash"
bin=$(cd "$build" && pwd)
session=killed
drive="$work/drive"
mkdir -p "$drive"
open_shell
first_run

type_line "stty -g > '$work/before.txt'; echo STTY-SAVED"
wait_for "^STTY-SAVED" "the modes before the start"
type_line menu
wait_for "A>DOS Utilities" "main menu"
[ "$(tmx display -p -t "$session" '#{alternate_on}')" = 1 ] ||
  { echo "FAIL: the menu does not use the alternate screen, so this tests nothing"; exit 1; }

# The braxolin started by this pane's menu (other tests may run their own).
menu_pid() {
  ps -e -o pid=,ppid=,comm= | awk -v top="$(tmx display -p -t "$session" '#{pane_pid}')" '
    { parent[$1] = $2; name[$1] = $3 }
    END {
      for (p in name) {
        if (name[p] != "braxolin") continue
        for (q = parent[p]; q != "" && q > 1; q = parent[q]) if (q == top) { print p; exit }
      }
    }'
}
pid=$(menu_pid)
[ -n "$pid" ] || { echo "FAIL: no braxolin under the pane"; ps -ef; exit 1; }
kill -9 "$pid"
wait_for "Type MENU to activate Braxolin" "the chain ended"
type_line "stty -g > '$work/after.txt'; echo STTY-DONE"
wait_for "^STTY-DONE" "the shell again"

flags=$(tmx display -p -t "$session" '#{alternate_on} #{cursor_flag} #{mouse_any_flag}')
[ "$flags" = "0 1 0" ] ||
  { echo "FAIL: alternate screen, cursor and mouse reporting are '$flags', not '0 1 0'"; exit 1; }
cmp -s "$work/before.txt" "$work/after.txt" ||
  { echo "FAIL: the terminal modes changed: $(cat "$work/before.txt") -> $(cat "$work/after.txt")"; exit 1; }
echo "killed: ok"
