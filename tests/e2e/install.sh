#!/usr/bin/env bash
# The installation: cmake --install into a prefix (and staged under
# DESTDIR) puts the programs, the menu link, the help file and the manual
# pages in place and nothing outside; every program answers --help and
# --version; and in a real terminal, with only the prefix and the system
# folders on PATH, menu starts the menu from the prefix on a fresh drive,
# finds the tutorial and the help text, and quits leaving the terminal sane.
set -euo pipefail
source "$(dirname "$0")/tmux.bash"
prefix="$work/prefix"
session=install

# What an installation under root must hold.
check_tree() {
  local root=$1 f
  for f in bin/braxolin bin/bxcmd bin/bxdemo; do
    [ -x "$root/$f" ] || fail "$f missing or not executable under $root"
  done
  [ "$(readlink "$root/bin/menu")" = bxcmd ] || fail "bin/menu is not a link to bxcmd under $root"
  [ -s "$root/share/braxolin/BRAXOLIN.HLP" ] || fail "help file missing under $root"
  for f in braxolin bxcmd menu bxdemo; do
    [ -s "$root/share/man/man1/$f.1" ] || fail "manual page $f(1) missing under $root"
  done
}

cmake --install "$bin" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log"
  fail "cmake --install --prefix"
}
check_tree "$prefix"
# Every installed path lies under the prefix.
if grep -E '^-- (Installing|Up-to-date): ' "$work/install.log" | grep -v -- "-- [A-Za-z-]*: $prefix/"; then
  fail "installed outside the prefix"
fi

# Staged for a package: DESTDIR is put before the prefix everywhere.
DESTDIR="$work/stage" cmake --install "$bin" --prefix /opt/braxolin-e2e >"$work/stage.log" || {
  cat "$work/stage.log"
  fail "cmake --install with DESTDIR"
}
check_tree "$work/stage/opt/braxolin-e2e"
[ ! -e /opt/braxolin-e2e ] || fail "DESTDIR ignored: /opt/braxolin-e2e was written"

for p in braxolin bxcmd menu bxdemo; do
  out=$(cd "$work" && "$prefix/bin/$p" --version) || fail "$p --version failed"
  grep -q "1\.[0-9]" <<<"$out" || fail "$p --version printed: $out"
  out=$(cd "$work" && "$prefix/bin/$p" --help) || fail "$p --help failed"
  grep -q "^Usage:" <<<"$out" || fail "$p --help printed: $out"
  # An unknown option: the usage on stderr, status 2, nothing written on
  # the drive (braxolin used to write C:\MENU.BAT for one).
  mkdir -p "$work/opt"
  status=0
  out=$(cd "$work/opt" && BRAXOLIN_DRIVES="C=$work/opt" "$prefix/bin/$p" --no-such-option 2>&1 \
    >/dev/null) || status=$?
  [ "$status" = 2 ] && grep -q "^Usage:" <<<"$out" || fail "$p --no-such-option: $status $out"
  out=$(cd "$work/opt" && BRAXOLIN_DRIVES="C=$work/opt" "$prefix/bin/$p" -h) || fail "$p -h failed"
  grep -Eq "^(Usage:)? +$p " <<<"$out" || fail "$p -h does not name $p: $out"
  [ -z "$(ls -A "$work/opt")" ] || fail "$p with an option wrote $(ls -A "$work/opt")"
done
if command -v man >/dev/null; then
  for f in braxolin bxcmd menu bxdemo; do
    MANWIDTH=80 man -l "$prefix/share/man/man1/$f.1" 2>&1 | grep -qi "^NAME" ||
      fail "man -l cannot open $f.1"
    MANPATH="$prefix/share/man" MANWIDTH=80 man "$f" 2>&1 | grep -qi "^NAME" ||
      fail "man $f does not open after install"
  done
fi

# The drive holds nothing but what the installed programs write.
tmx new-session -d -s "$session" -x 80 -y 25 -c "$drive" \
  "env -i HOME='$drive' HISTFILE=/dev/null TERM=\"\$TERM\" LC_ALL=C.UTF-8 BRAXOLIN_DRIVES='C=$drive' PATH='$prefix/bin:/usr/bin:/bin' bash --norc --noprofile; sleep 30"
type_line "PS1='> '"
wait_for '^> ?$' "shell prompt"
type_line braxolin
wait_for "Type MENU to execute Braxolin!" "braxolin prepares the drive"
type_line menu
wait_for "Do you want Braxolin to start automatically" "first-run question"
keys n
# bxdemo is found along PATH in the prefix: the tutorial is offered and runs.
wait_for "tutorial Slide Show" "tutorial question"
keys y
wait_for "Escape end" "the tutorial from the prefix"
keys Escape
wait_for "Category Description" "main menu after the tutorial"
keys F1
wait_for "The main screen shows one menu at a time" "help text from the installed help file"
keys Escape
wait_for "Category Description" "main menu after help"
keys Escape
wait_for "Press Y to Quit" "quit question"
keys y
wait_for "Type MENU to activate Braxolin" "end of the run"
type_line "stty -a > '$work/stty.txt'; echo STTY-DONE"
wait_for "^STTY-DONE" "the shell again"
grep -qw icanon "$work/stty.txt" && grep -qw echo "$work/stty.txt" || fail "terminal left raw"
[ ! -e "$drive/BRAXOLIN.HLP" ] || fail "the help file was copied into the drive"
echo "install: ok"
