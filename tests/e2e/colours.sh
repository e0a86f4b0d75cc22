#!/usr/bin/env bash
# The colours of the DOS screen: a terminal with 256 colours shows the
# default main menu in the VGA colours (brown #AA5500 as palette colour
# 130 for the buttons' text, light grey #AAAAAA as 248 behind it); an
# 8-colour terminal keeps its own palette (no 256-colour codes at all).
# On both, what the terminal shows after updates (the highlight moved down
# and back) is what a full repaint (after a resize) shows.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
for term in xterm-256color xterm; do
  infocmp "$term" >/dev/null 2>&1 || { echo "SKIP: no terminfo for $term"; exit 0; }
done
(cd "$drive" && BRAXOLIN_DRIVES="C=$drive" "$bin/braxolin" >/dev/null)
printf 'CLOCKSIZE = N\r\n' >"$drive/BRAXOLIN.CFG"

# The pane as cells, one line each: the glyph with its colours and video
# attributes, a blank with only what shows of it (its background, or its
# foreground when reversed). The clock's line is left out: it ticks; so
# are the blanks at the end of a line, which tmux gives for written cells
# and not for erased ones.
cells() {
  tmx capture-pane -e -N -p -t "$session" | head -n 24 | python3 -c '
import re, sys
fg = bg = -1; flags = set()  # tmux carries attributes from line to line
for line in sys.stdin.read().split("\n"):
    out = []
    for tok in re.findall(r"\x1b\[([0-9;:]*)m|(.)", line):
        if tok[1] == "":
            p = [int(x or 0) for x in tok[0].split(";")] if tok[0] else [0]
            i = 0
            while i < len(p):
                x = p[i]
                if x == 0: fg = bg = -1; flags = set()
                elif x in (1, 2, 5, 7): flags.add(x)
                elif x == 22: flags -= {1, 2}
                elif x == 27: flags.discard(7)
                elif x == 25: flags.discard(5)
                elif 30 <= x <= 37: fg = x - 30
                elif 40 <= x <= 47: bg = x - 40
                elif 90 <= x <= 97: fg = x - 82
                elif 100 <= x <= 107: bg = x - 92
                elif x == 39: fg = -1
                elif x == 49: bg = -1
                elif x in (38, 48) and p[i + 1] == 5:
                    if x == 38: fg = p[i + 2]
                    else: bg = p[i + 2]
                    i += 2
                i += 1
        elif tok[1] == " ":
            out.append("_%s%d" % ("r" if 7 in flags else "", fg if 7 in flags else bg))
        else:
            out.append("%s%d/%d%s" % (tok[1], fg, bg, "".join(map(str, sorted(flags)))))
    while out and out[-1].startswith("_"):
        out.pop()
    print(" ".join(out))
'
}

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
  before=$(cells)
  keys Down
  sleep 0.3
  keys Up
  sleep 0.3
  if [ "$(cells)" != "$before" ]; then
    echo "FAIL: the view after moving the highlight down and back differs ($term)"
    diff <(tr ' ' '\n' <<<"$before") <(cells | tr ' ' '\n') | head -20
    exit 1
  fi
  tmx resize-window -t "$session" -x 90 -y 30
  sleep 0.5
  tmx resize-window -t "$session" -x 80 -y 25
  sleep 0.5
  wait_for "Category Description" "main menu repainted ($term)"
  if [ "$(cells)" != "$before" ]; then
    echo "FAIL: a full repaint shows the menu otherwise than the updates before it ($term)"
    diff <(tr ' ' '\n' <<<"$before") <(cells | tr ' ' '\n') | head -20
    exit 1
  fi
  keys Escape
  wait_for "Press Y to Quit" "quit question ($term)"
  keys y
  sleep 0.3
  rm -f "$drive/BRAXOLIN.DEF" "$drive/BRAXOLIN.PTR"
done
echo "colours: ok"
