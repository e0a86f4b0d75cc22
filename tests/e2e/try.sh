#!/usr/bin/env bash
# tools/try, the first try of a new user: everything stays in the demo
# folder. A Y to the question about starting at login writes the login
# block into the demo's own home, the box says where, the user's real
# ~/.profile stays as it was, and the closing words say how to start the
# demo again.
set -euo pipefail
build=${1:?usage: try.sh BUILD_DIR}
source "$(dirname "$0")/tmux.bash"
build=$(cd "$build" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
session=try
home="$work/home"
demo="$work/demo"
mkdir -p "$home"
printf '# my own login file\nexport EDITOR=nano\n' >"$home/.profile"
cp "$home/.profile" "$work/profile.before"

# The programs are built already: the script's package check and build
# step are stood in for, so that this test never rebuilds the folder under
# the other tests' feet.
mkdir -p "$work/stub"
printf '#!/bin/sh\nexit 0\n' >"$work/stub/cmake"
printf '#!/bin/sh\necho "install ok installed"\n' >"$work/stub/dpkg-query"
chmod +x "$work/stub/cmake" "$work/stub/dpkg-query"

tmx new-session -d -s "$session" -x 80 -y 25 -c "$work" \
  "env HOME='$home' PATH='$work/stub:$PATH' HISTFILE=/dev/null bash --norc --noprofile; sleep 30"
type_line "PS1='> '"
wait_for '^> ?$' "shell prompt"
type_line "'$top/tools/try' '$build' '$demo'"
wait_for "Do you want Braxolin to start automatically" "the first-run question"
keys y
wait_for "menu starts at login" "the box after Y"
wait_for "demo/home/.profile" "the demo's own login file named"
keys Enter
wait_for "tutorial Slide Show" "the tutorial question"
keys n
wait_for "Category Description" "the main menu"
keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "The Braxolin demo has ended" "the closing words"
wait_for "Start it again with: .*tools/try" "how to start it again"

cmp -s "$home/.profile" "$work/profile.before" || {
  echo "FAIL: the real login file changed:"
  cat "$home/.profile"
  exit 1
}
grep -q "# >>> Braxolin: start the menu at login" "$demo/home/.profile" ||
  { echo "FAIL: no login block in the demo's home"; exit 1; }
echo "try: ok"
