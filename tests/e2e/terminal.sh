#!/usr/bin/env bash
# The real terminal in tmux: "braxolin --keytest" at 80 x 25 and centred in
# 100 x 30; the box characters, a key and a mouse click must arrive.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"

# Sends an SGR mouse press and release at a terminal cell (from 1).
click() {
  local seq hex
  for seq in "[<0;$1;$2M" "[<0;$1;$2m"; do
    hex=$(printf '%s' "$seq" | od -An -tx1)
    # shellcheck disable=SC2086
    tmx send-keys -t "$session" -H 1b $hex
  done
}

check() {
  local cols=$1 rows=$2 term=$3
  local top=$(((rows - 25) / 2)) left=$(((cols - 80) / 2))
  session="s${cols}x${rows}"
  tmx new-session -d -s "$session" -x "$cols" -y "$rows" -c "$work" \
    -e TERM="$term" -e BRAXOLIN_DRIVES="C=$work" \
    "$bin/braxolin --keytest; echo BX_EXIT=\$?; sleep 30"

  wait_for "^ {$left}╔═{78}╗\$" "double-line box at column $left"
  local line
  line=$(tmx capture-pane -p -t "$session" | grep -nE '╔═{78}╗' | cut -d: -f1)
  if [ "$line" -ne $((top + 1)) ]; then
    echo "FAIL ($session): box on line $line, not $((top + 1))"
    exit 1
  fi
  wait_for "║ +224: α ß Γ π" "code page 437 glyphs"

  tmx send-keys -t "$session" F1
  wait_for "Key code: +28  F1 " "F1 as code 28"
  tmx send-keys -t "$session" M-=
  wait_for "Key code: +387  Alt-= " "Alt-= as code 387"
  click $((left + 41)) $((top + 13))
  wait_for "Mouse: +row 12, column 40 " "the click on row 12, column 40"

  tmx send-keys -t "$session" Escape
  sleep 0.1
  tmx send-keys -t "$session" Escape
  wait_for "^BX_EXIT=0" "Esc twice ends the check with status 0"
  if tmx capture-pane -p -t "$session" | grep -q '╔'; then
    echo "FAIL ($session): the screen was not given back"
    exit 1
  fi
  tmx kill-session -t "$session"
  echo "ok: $cols x $rows ($term)"
}

check 80 25 xterm-256color
check 100 30 screen
