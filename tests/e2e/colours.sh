#!/usr/bin/env bash
# The colours of the DOS screen: a terminal with 256 colours shows the
# default main menu in the VGA colours (brown #AA5500 as palette colour
# 130 for the buttons' text, light grey #AAAAAA as 248 behind it); an
# 8-colour terminal keeps its own palette (no 256-colour codes at all).
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
for term in xterm-256color xterm; do
  infocmp "$term" >/dev/null 2>&1 || { echo "SKIP: no terminfo for $term"; exit 0; }
done
(cd "$drive" && BRAXOLIN_DRIVES="C=$drive" "$bin/braxolin" >/dev/null)
printf 'CLOCKSIZE = N\r\n' >"$drive/BRAXOLIN.CFG"

for term in xterm-256color xterm; do
  session="colours-${term//[^a-z0-9]/}"
  tmx new-session -d -s "$session" -x 80 -y 25 -c "$drive" \
    "env HOME='$drive' TERM=$term BRAXOLIN_DRIVES='C=$drive' PATH='$bin:$PATH' menu; sleep 30"
  wait_for "Do you want Braxolin to start automatically" "first-run question ($term)"
  keys n
  wait_for "tutorial Slide Show" "tutorial question ($term)"
  keys n
  wait_for "Category Description" "main menu ($term)"
  screen=$(tmx capture-pane -e -p -t "$session")
  if [ "$term" = xterm-256color ]; then
    grep -q "38;5;130" <<<"$screen" || { echo "FAIL: no brown (130) in:"; cat -v <<<"$screen"; exit 1; }
    grep -q "48;5;248" <<<"$screen" || { echo "FAIL: no light grey (248) in:"; cat -v <<<"$screen"; exit 1; }
  else
    if grep -q "[34]8;5;" <<<"$screen"; then
      echo "FAIL: 256-colour codes on an 8-colour terminal:"
      cat -v <<<"$screen"
      exit 1
    fi
    grep -q $'\e\\[[0-9;]*33' <<<"$screen" || { echo "FAIL: no brown as the terminal's colour 3"; exit 1; }
  fi
  keys Escape
  wait_for "Press Y to Quit" "quit question ($term)"
  keys y
  sleep 0.3
  rm -f "$drive/BRAXOLIN.DEF" "$drive/BRAXOLIN.PTR"
done
echo "colours: ok"
