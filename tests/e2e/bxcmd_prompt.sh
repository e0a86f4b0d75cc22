#!/usr/bin/env bash
# bxcmd's DOS prompt in a real terminal: a typed umlaut reaches the file
# name, Home, End and Delete edit the line as tmux sends them, PROMPT's $_
# and $E work, DIR /P keeps its first page on the screen, and CP437 text
# shows as its glyphs.
set -euo pipefail
build=${1:?usage: bxcmd_prompt.sh BUILD_DIR}
source "$(dirname "$0")/tmux.bash"
bin=$(cd "$build" && pwd)
session=prompt
drive="$work/drive"
mkdir -p "$drive/MANY"
for i in $(seq 10 49); do : >"$drive/MANY/F$i.TXT"; done
printf '\332\304\277 box\r\n' >"$drive/BOX.TXT"
open_shell
type_line "bxcmd"
wait_for '^C:\\>$' "the DOS prompt"

type_line "ECHO x > Ärger.txt"
for _ in $(seq 50); do [ -f "$drive/Ärger.txt" ] && break; sleep 0.1; done
[ -f "$drive/Ärger.txt" ] || { echo "FAIL: the typed umlaut"; ls "$drive"; exit 1; }

# Home, End and Delete as tmux sends them.
tmx send-keys -t "$session" -l "CHO home-end-deleteX"
keys Home
tmx send-keys -t "$session" -l "E"
keys End Left DC Enter
wait_for "^home-end-delete$" "the edited line"

type_line "TYPE BOX.TXT"
wait_for "^┌─┐ box$" "CP437 shown as its glyphs"

type_line "CLS"
type_line "DIR /P MANY"
wait_for "Press any key to continue" "the first page of DIR /P"
wait_for "Volume in drive C" "the header still on the first page"
keys x
wait_for "Press any key to continue" "the second page"
keys x
wait_for "bytes free" "the end of the listing"

type_line 'PROMPT $E[1m$P$_$G'
wait_for '^>$' "the prompt's second line"
screen=$(tmx capture-pane -p -t "$session")
grep -q '^C:\\$' <<<"$screen" || { echo "FAIL: \$_ did not end the prompt's first line"; echo "$screen"; exit 1; }
if grep -q '\[1mC:' <<<"$screen"; then echo "FAIL: \$E shown as text"; echo "$screen"; exit 1; fi
type_line "EXIT"
wait_for '^> ?$' "the shell after EXIT"
echo "bxcmd prompt: ok"
