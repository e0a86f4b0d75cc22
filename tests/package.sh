#!/usr/bin/env bash
# The Debian package of the build at hand, made by CPack from the build
# folder as it is (nothing is compiled again): it holds exactly the
# programs, the menu link, the help file, the compressed manual pages and
# the documentation, root's and under /usr; it depends on the packages of
# the libraries its programs load and only suggests DOSBox; it has no
# maintainer scripts; lintian finds no error in it. Installed into a scratch
# root, its programs answer there, nothing is written into HOME, and
# removing it leaves no file behind.
#
# The build at hand is usually the sanitizer build of tools/check, whose
# package depends on the sanitizer runtimes: what is checked here is the
# packaging, which is the same for every build; tools/deb makes the
# package for users from a Release build.
#
# Skipped (status 77) where dpkg or CPack is missing.
set -euo pipefail
build=$(cd "${1:?usage: package.sh BUILD_DIR}" && pwd)
for tool in dpkg dpkg-deb dpkg-query cpack; do
  command -v "$tool" >/dev/null || {
    echo "package: skipped (no $tool)"
    exit 77
  }
done
# dpkg looks for ldconfig and start-stop-daemon before it installs.
export PATH="$PATH:/usr/sbin:/sbin"
work=$(mktemp -d "${TMPDIR:-/tmp}/bxdeb.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
# gzip rather than xz: the sanitizer build's programs are large, and the
# compressor is not what is tested.
cpack -G DEB -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip --config "$build/CPackConfig.cmake" \
  -B "$work/out" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  fail "cpack"
}
deb="$work/out/braxolin_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$work/out")"

# --- What the package holds ---
dpkg-deb --contents "$deb" >"$work/contents.txt"
# Everything root's, under /usr, directories 0755.
awk '$2 != "root/root" { print "owner:", $0 }
     $6 !~ /^\.\/usr\// { print "outside /usr:", $0 }
     $6 ~ /^\.\/usr\/local\// { print "in /usr/local:", $0 }
     /^d/ && $1 != "drwxr-xr-x" { print "mode:", $0 }' "$work/contents.txt" >"$work/bad.txt"
[ ! -s "$work/bad.txt" ] || fail "$(cat "$work/bad.txt")"
# Every file and link, with its mode, and nothing more.
cat >"$work/expected.txt" <<'EOF'
-rwxr-xr-x ./usr/bin/braxolin
-rwxr-xr-x ./usr/bin/bxcmd
-rwxr-xr-x ./usr/bin/bxdemo
lrwxrwxrwx ./usr/bin/menu -> bxcmd
-rw-r--r-- ./usr/share/braxolin/BRAXOLIN.HLP
-rw-r--r-- ./usr/share/doc/braxolin/README.md
-rw-r--r-- ./usr/share/doc/braxolin/changelog.gz
-rw-r--r-- ./usr/share/doc/braxolin/copyright
-rw-r--r-- ./usr/share/man/man1/braxolin.1.gz
-rw-r--r-- ./usr/share/man/man1/bxcmd.1.gz
-rw-r--r-- ./usr/share/man/man1/bxdemo.1.gz
-rw-r--r-- ./usr/share/man/man1/menu.1.gz
EOF
awk '!/^d/ { $2 = $3 = $4 = $5 = ""; print }' "$work/contents.txt" | tr -s ' ' |
  LC_ALL=C sort -k2 >"$work/files.txt"
LC_ALL=C sort -k2 -o "$work/expected.txt" "$work/expected.txt"
diff -u "$work/expected.txt" "$work/files.txt" || fail "the files of the package differ (- expected, + packaged)"

x="$work/x"
dpkg-deb --extract "$deb" "$x"
cmp -s "$x/usr/share/braxolin/BRAXOLIN.HLP" "$build/BRAXOLIN.HLP" || fail "help file differs from the build's"
cmp -s "$x/usr/share/doc/braxolin/README.md" "$(dirname "$0")/../README.md" || fail "README differs"
for page in "$x"/usr/share/man/man1/*.gz "$x/usr/share/doc/braxolin/changelog.gz"; do
  gzip -t "$page" || fail "$page is not gzip"
done
for page in braxolin bxcmd menu bxdemo; do
  zcat "$x/usr/share/man/man1/$page.1.gz" | cmp -s - "$(dirname "$0")/../man/$page.1" ||
    fail "manual page $page(1) differs from man/$page.1"
done
grep -q "Copyright" "$x/usr/share/doc/braxolin/copyright" || fail "copyright file without a notice"
if command -v dpkg-parsechangelog >/dev/null; then
  zcat "$x/usr/share/doc/braxolin/changelog.gz" >"$work/changelog"
  [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's version is not $version"
fi
# Stripped: no symbol table, no debug sections.
for p in braxolin bxcmd bxdemo; do
  ! readelf -S -W "$x/usr/bin/$p" | grep -Eq ' \.(symtab|debug_[a-z]+) ' ||
    fail "/usr/bin/$p is not stripped"
done

# --- The control part: no maintainer scripts, every file summed ---
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||; /^$/d' | sort | tr '\n' ' ' >"$work/ctrl.txt"
[ "$(cat "$work/ctrl.txt")" = "control md5sums " ] || fail "control part holds: $(cat "$work/ctrl.txt")"
dpkg-deb --control "$deb" "$work/control"
(cd "$x" && md5sum --quiet -c "$work/control/md5sums") || fail "md5sums do not match"
[ "$(grep -c . "$work/control/md5sums")" = "$(find "$x" -type f | wc -l)" ] ||
  fail "md5sums does not list every file"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = braxolin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
field Maintainer | grep -Eq '^[^<>]+ <[^@<> ]+@[^@<> ]+\.[^@<> ]+>$' ||
  fail "Maintainer: $(field Maintainer)"
for f in Section Priority Description Installed-Size; do
  [ -n "$(field "$f")" ] || fail "no $f"
done

# The names in a relation field, one a line.
names() { field "$1" | tr ',|' '\n\n' | sed 's/(.*)//; s/:.*//; s/ //g; /^$/d'; }
depends=$(names Depends)
# Every library a program loads comes from a package the package depends on.
# The package holding a library: dpkg knows it by the path it installed,
# which the merged /usr may show under another name.
owner() {
  local f pkg
  for f in "$1" "$(realpath "$1")" "${1#/usr}" "/usr$1"; do
    pkg=$(dpkg-query -S "$f" 2>/dev/null | head -1 | sed 's/[:,].*//')
    [ -z "$pkg" ] || {
      echo "$pkg"
      return 0
    }
  done
  return 1
}
for p in braxolin bxcmd bxdemo; do
  for lib in $(readelf -d "$x/usr/bin/$p" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    # The dynamic loader is listed by its path alone, without "=>".
    path=$(ldd "$x/usr/bin/$p" | awk -v l="$lib" '$1 == l && $2 == "=>" { print $3 }
      $2 != "=>" && $1 ~ ("/" l "$") { print $1 }')
    [ -n "$path" ] || fail "$p: $lib not found"
    pkg=$(owner "$path") || fail "$p: no package holds $path"
    grep -qx "$pkg" <<<"$depends" || fail "$p loads $lib of $pkg, and Depends lacks it: $depends"
  done
done
# Optional programs and libraries are suggested or recommended, never depended on.
while read -r relation pkg; do
  names "$relation" | grep -qx "$pkg" || fail "$relation lacks $pkg"
done <<'EOF'
Suggests dosbox
Recommends libcairo2
EOF
names Pre-Depends | grep -qx dosbox && fail "dosbox is a pre-dependency"
grep -qx dosbox <<<"$depends" && fail "dosbox is a dependency"
names Recommends | grep -qx dosbox && fail "dosbox is recommended"

# --- lintian (tools/deps installs it) ---
command -v lintian >/dev/null || fail "lintian is missing (tools/deps installs it)"
# A build that links ncursesw in (BX_STATIC_LIBS, the default for speed)
# embeds it, which Debian refuses in a package; tools/deb builds the
# package for users without it and runs lintian on that in full.
suppress=()
grep -q '^BX_STATIC_LIBS:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null &&
  suppress=(--suppress-tags embedded-library)
lintian --fail-on error --tag-display-limit 0 "${suppress[@]}" "$deb" >"$work/lintian.txt" 2>&1 || {
  cat "$work/lintian.txt"
  fail "lintian reports errors"
}
cat "$work/lintian.txt"

# --- Installed into a scratch root, run, removed ---
# The root's package database holds just the packages the package depends
# on, as this machine has them installed, so that dpkg checks the
# dependencies against real packages.
root="$work/root"
admin="$root/var/lib/dpkg"
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers"
: >"$admin/status"
for pkg in $(field Depends | tr ',' '\n' | sed 's/|.*//; s/(.*)//; s/ //g; /^$/d'); do
  dpkg-query -s "$pkg" >>"$admin/status" 2>/dev/null || fail "dependency $pkg is not installed here"
  echo >>"$admin/status"
  for name in $(dpkg-query -W -f='${binary:Package}\n' "$pkg"); do
    : >"$admin/info/$name.list"
  done
done
home="$work/home"
drive="$work/drive"
mkdir -p "$home" "$drive"
opts=(--root="$root" --log="$work/dpkg.log")
[ "$(id -u)" = 0 ] || opts+=(--force-not-root)
HOME="$home" dpkg "${opts[@]}" --install "$deb" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  fail "dpkg --install"
}
[ "$(dpkg-query --root="$root" -W -f='${db:Status-Status}' braxolin)" = installed ] ||
  fail "not installed: $(dpkg-query --root="$root" -W braxolin)"

out=$(cd "$drive" && HOME="$home" BRAXOLIN_DRIVES="C=$drive" "$root/usr/bin/braxolin" --version) ||
  fail "braxolin --version failed"
[ "$out" = "braxolin $version" ] || fail "braxolin --version printed: $out"
out=$(cd "$drive" && HOME="$home" BRAXOLIN_DRIVES="C=$drive" "$root/usr/bin/menu" --help) ||
  fail "menu --help failed"
grep -q "^Usage: menu " <<<"$out" || fail "menu --help printed: $out"
[ -z "$(ls -A "$home")$(ls -A "$drive")" ] ||
  fail "installing or asking wrote: $(ls -A "$home" "$drive")"

HOME="$home" dpkg "${opts[@]}" --remove braxolin >"$work/remove.log" 2>&1 || {
  cat "$work/remove.log"
  fail "dpkg --remove"
}
status=$(dpkg-query --root="$root" -W -f='${db:Status-Status}' braxolin 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after removal the status is $status"
# Nothing of the package is left, not even its folders: in the scratch root
# no other package shares them. Only dpkg's own database remains.
left=$(find "$root" -mindepth 1 -not -path "$root/var" -not -path "$root/var/lib" \
  -not -path "$admin" -not -path "$admin/*")
[ -z "$left" ] || fail "left after removal: $left"
[ -z "$(ls -A "$home")" ] || fail "HOME holds: $(ls -A "$home")"
echo "package: ok ($(basename "$deb"))"
