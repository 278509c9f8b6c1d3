#!/usr/bin/env bash
# Desktop integration: the desktop entry and the AppStream metainfo validate, and `cmake --install`
# of the build that made PROGRAM puts the program, the entry, every icon size and the metainfo in
# their XDG places under a temporary prefix.
#   bash tests/e2e/desktop_install.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
BUILD=$(dirname "$BIN")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$SRC/data/com.korvane.tavrel33.desktop" || fail "the desktop entry does not validate"
out=$(appstreamcli validate --pedantic --no-net "$BUILD/com.korvane.tavrel33.metainfo.xml" 2>&1) ||
  fail "the metainfo does not validate: $out"
# --pedantic passes with notes too: there must be none.
if echo "$out" | grep -E '^[IWEP]: ' >/dev/null; then fail "appstreamcli has remarks: $out"; fi

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
for f in bin/tavrel-33 share/applications/com.korvane.tavrel33.desktop share/metainfo/com.korvane.tavrel33.metainfo.xml share/man/man1/tavrel-33.1.gz share/doc/tavrel-33/copyright; do
  [ -e "$PREFIX/$f" ] || fail "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$PREFIX/share/icons/hicolor/${size}x${size}/apps/tavrel-33.png
  [ -e "$png" ] || fail "no ${size}x${size} icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "the ${size}x${size} icon has another size"
done
# The entry starts the installed binary by name and names the icon the theme holds.
grep -qx 'Exec=tavrel-33' "$PREFIX/share/applications/com.korvane.tavrel33.desktop" || fail "Exec is not the binary"
grep -qx 'Icon=tavrel-33' "$PREFIX/share/applications/com.korvane.tavrel33.desktop" || fail "Icon is not the theme icon"
# The entry is named for the component id, and the metainfo launches that entry.
grep -q '<id>com.korvane.tavrel33</id>' "$BUILD/com.korvane.tavrel33.metainfo.xml" || fail "the component id changed"
grep -q '<launchable type="desktop-id">com.korvane.tavrel33.desktop</launchable>' \
  "$BUILD/com.korvane.tavrel33.metainfo.xml" || fail "the metainfo does not launch the entry"
[ ! -e "$PREFIX/share/applications/tavrel-33.desktop" ] || fail "the entry is installed under its old name too"
# Hebrew names and comments for a Hebrew desktop.
for key in 'Name\[he\]' 'GenericName\[he\]' 'Comment\[he\]'; do
  grep -q "^$key=" "$PREFIX/share/applications/com.korvane.tavrel33.desktop" || fail "the entry has no $key"
done
for tag in name summary p; do
  grep -q "<$tag xml:lang=\"he\">" "$BUILD/com.korvane.tavrel33.metainfo.xml" || fail "the metainfo has no Hebrew <$tag>"
done
echo PASS
