# Sourced by the end-to-end tests that drive a program in tmux, whose one
# argument is the build folder: $bin is that folder (the built programs),
# $work a work folder removed at the end, $drive an empty folder in it for
# drive C:; a private tmux server with its own configuration, polling of the
# pane of $session, and fail. Without tmux the test is skipped.
bin=$(cd "${1:?usage: $(basename "$0") BUILD_DIR}" && pwd)
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed, so the real-terminal test cannot run"
  exit 0
fi
export LC_ALL=C.UTF-8
work=$(mktemp -d)
drive="$work/drive"
mkdir -p "$drive"
sock="bx-e2e-$(basename "$0" .sh)-$$"
tmx() { tmux -L "$sock" -f "$work/tmux.conf" "$@"; }
cleanup() {
  tmx kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
printf 'set -g status off\nset -g escape-time 0\n' >"$work/tmux.conf"

# Ends the test as failed, showing the pane of $session when there is one.
fail() {
  echo "FAIL${session:+ ($session)}: $*"
  if [ -n "${session:-}" ]; then tmx capture-pane -p -t "$session" 2>/dev/null || true; fi
  exit 1
}

# Polls the pane until a line matches the pattern (10 s at most).
wait_for() {
  local pattern=$1 what=$2
  for _ in $(seq 100); do
    if tmx capture-pane -p -t "$session" | grep -qE -- "$pattern"; then return 0; fi
    sleep 0.1
  done
  fail "$what"
}

# One row of BRAXOLIN.DEF: MENU, SHORT, LONG, PASS, EXEC, CLINE, P.
record() {
  printf ' %-16.16s%-16.16s%-46.46s%-8.8s%-128.128s%-128.128s%-1.1s' "$@"
}
le32() {
  local n=$1
  printf "\\$(printf %03o $((n & 255)))\\$(printf %03o $(((n >> 8) & 255)))"
  printf "\\$(printf %03o $(((n >> 16) & 255)))\\$(printf %03o $(((n >> 24) & 255)))"
}
# Appends a row to $drive/BRAXOLIN.DEF before the end mark and counts it
# in the header.
add_row() {
  local dbf="$drive/BRAXOLIN.DEF" count
  [ "$(tail -c 1 "$dbf" | od -An -tx1 | tr -d ' ')" = 1a ] || { echo "FAIL: no end mark"; exit 1; }
  count=$(od -An -tu4 -j4 -N4 "$dbf" | tr -d ' ')
  truncate -s -1 "$dbf"
  { record "$@"; printf '\032'; } >>"$dbf"
  le32 $((count + 1)) | dd of="$dbf" bs=1 seek=4 conv=notrunc status=none
}

type_line() { tmx send-keys -t "$session" -l "$1" && tmx send-keys -t "$session" Enter; }
# A key right behind Escape would read as Alt with that key, as terminals
# send Alt: after an Escape the next key waits out the program's Esc delay.
keys() {
  tmx send-keys -t "$session" "$@"
  case " $* " in *" Escape "*) sleep 0.1 ;; esac
}

# A shell in tmux on an 80 x 25 pane, in $drive mapped as C:, with the
# built programs in $bin first on the search path; its history is not saved,
# and $drive is its home folder (the first run may add to ~/.profile).
open_shell() {
  tmx new-session -d -s "$session" -x 80 -y 25 -c "$drive" \
    "env HOME='$drive' BRAXOLIN_DRIVES='C=$drive' PATH='$bin:$PATH' HISTFILE=/dev/null bash --norc --noprofile; sleep 30"
  type_line "PS1='> '"
  wait_for '^> ?$' "shell prompt"
}

# C:\TOOLS\hello, a script that leaves ran.txt in its working folder.
hello_script() {
  mkdir -p "$drive/TOOLS"
  printf '#!/bin/sh\necho "hello ran in $(pwd)" > ran.txt\n' >"$drive/TOOLS/hello"
  chmod +x "$drive/TOOLS/hello"
}

# braxolin writes MENU.BAT; menu then makes the menu table in a first run,
# whose two questions are answered N, and the run is quit at once.
first_run() {
  type_line braxolin
  wait_for "Type MENU to execute Braxolin!" "braxolin without START"
  # The message comes before MENU.BAT is written: the files are looked at
  # once the shell's prompt is back.
  wait_for '^> ?$' "shell prompt after braxolin"
  [ -f "$drive/MENU.BAT" ] && [ -f "$drive/BX_RUN.BAT" ] || { echo "FAIL: batch files"; exit 1; }
  type_line menu
  wait_for "Do you want Braxolin to start automatically" "first-run question"
  keys n
  # The tutorial is on the search path, so its question follows.
  wait_for "tutorial Slide Show" "tutorial question"
  keys n
  wait_for "Category Description" "main menu after the first run"
  keys Escape
  wait_for "Press Y to Quit" "quit question"
  keys y
  wait_for "Type MENU to activate Braxolin" "end of the first run"
}

# A stand-in for Braxolin in C:\BX under a MENU.BAT like the real one: its
# first run writes BX_RUN.BAT with the lines given (CR LF added), which end
# by calling MENU again; its second run writes the start text, which ends
# the chain. Each run is noted in C:\BX\RUNS.LOG.
stand_in_menu() {
  local lines="" line
  for line in "$@"; do lines+="$line\\r\\n"; done
  mkdir -p "$drive/BX"
  printf 'ECHO OFF\r\nC:\r\nCD \\BX\r\nBRAXOLIN //E0 //BC START %%1 %%2\r\nBX_RUN\r\n' >"$drive/MENU.BAT"
  cat >"$drive/BX/braxolin" <<SCRIPT
#!/bin/sh
echo "braxolin \$*" >> RUNS.LOG
if [ -f LAUNCHED ]; then
  printf 'CLS\\r\\nECHO Type MENU to activate Braxolin\\r\\n\\r\\n' > BX_RUN.BAT
else
  touch LAUNCHED
  printf '$lines' > BX_RUN.BAT
fi
SCRIPT
  chmod +x "$drive/BX/braxolin"
}
