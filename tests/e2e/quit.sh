#!/usr/bin/env bash
# Quitting the menu gives the terminal back cleared, with the cursor at the
# top left: neither the menu picture nor the lines from before the start
# are left for what runs next, on a terminal with an alternate screen
# (xterm) or without one (the Linux console).
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
session=quit
open_shell
first_run

for term in xterm-256color linux; do
  type_line "clear; echo LINE-BEFORE-THE-START"
  wait_for "^LINE-BEFORE-THE-START" "a line before the start ($term)"
  type_line "TERM=$term braxolin START; echo FIRST-LINE-AFTER"
  wait_for "Category Description" "main menu ($term)"
  keys Escape
  wait_for "Press Y to Quit" "quit question ($term)"
  keys y
  wait_for "^FIRST-LINE-AFTER" "the shell after the quit ($term)"
  pane=$(tmx capture-pane -p -t "$session")
  if [ "$(printf '%s\n' "$pane" | head -n 1)" != FIRST-LINE-AFTER ] ||
    printf '%s\n' "$pane" | grep -qE 'LINE-BEFORE|Category|[║═╔│]'; then
    echo "FAIL ($term): the terminal was not left cleared"
    printf '%s\n' "$pane"
    exit 1
  fi
done
echo "quit: ok"
