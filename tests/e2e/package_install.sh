#!/usr/bin/env bash
# The Debian package, as a user of a fresh Debian 12 system gets it: scripts/package builds it,
# lintian finds nothing to say, apt installs it into a brand-new Debian 12 root (with the
# dependencies it declares and nothing else), the installed /usr/bin/tavrel-33 starts under Xvfb
# as an ordinary user, shows this week's article and closes keeping the user's settings; then the
# package is removed cleanly and the settings file is left as it was.
#   bash tests/e2e/package_install.sh PATH-TO-tavrel-33
# Needs root (debootstrap, chroot) and the Debian mirror; exits 77 (skipped) without root.
# The base root is made once per build folder (TAVREL_DEBIAN_BASE to choose another place).
set -euo pipefail
BIN=$(readlink -f "$1")
BUILD=$(dirname "$BIN")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: the install test needs root (chroot)"; exit 77; fi

# 1. The package, by the documented command, and lintian over it.
DEB=$("$SRC/scripts/package" | tail -1)
DEB=$SRC/$DEB
[ -f "$DEB" ] || fail "scripts/package made no package"
dpkg-deb -f "$DEB" Package Version
remarks=$(lintian --pedantic --suppress-tags binary-has-unneeded-section "$DEB" 2>&1 |
          grep -v 'running with root privileges' || true)
# Tags of the info level (I:) are allowed; errors, warnings and pedantic tags are not.
if echo "$remarks" | grep -E '^[EWP]: ' >/dev/null; then fail "lintian: $remarks"; fi
echo "ok: lintian: ${remarks:-nothing to say}"

# 2. A brand-new Debian 12 root: a minbase debootstrap, made once and copied for each run.
BASE=${TAVREL_DEBIAN_BASE:-$BUILD/debian-base}
if [ ! -x "$BASE/bin/bash" ]; then
  mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
  rm -rf "$BASE.tmp"
  debootstrap --variant=minbase bookworm "$BASE.tmp" ${mirror:-http://deb.debian.org/debian} \
    >"$E2E_TMP/debootstrap.log" 2>&1 || fail "debootstrap failed: $(tail -5 "$E2E_TMP/debootstrap.log")"
  mv "$BASE.tmp" "$BASE"
fi
ROOT=$E2E_TMP/root
cp -a "$BASE/." "$ROOT/"
cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
cp /etc/apt/sources.list.d/debian.sources "$ROOT/etc/apt/sources.list.d/" 2>/dev/null || true
mounts=()
bind() { mkdir -p "$ROOT$1"; mount --bind "$1" "$ROOT$1"; mounts=("$ROOT$1" "${mounts[@]}"); }
unmount_all() { local m; for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null || true; done; }
mount -t proc proc "$ROOT/proc"; mounts=("$ROOT/proc")
bind /dev
bind /tmp/.X11-unix
trap 'unmount_all; e2e_cleanup' EXIT
in_root() { chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

cp "$DEB" "$ROOT/tmp/"
in_root sh -c 'apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/*.deb' \
  >"$E2E_TMP/apt.log" 2>&1 || fail "apt could not install the package: $(tail -20 "$E2E_TMP/apt.log")"
[ -x "$ROOT/usr/bin/tavrel-33" ] || fail "/usr/bin/tavrel-33 not installed"
for f in usr/share/man/man1/tavrel-33.1.gz usr/share/applications/com.korvane.tavrel33.desktop \
         usr/share/metainfo/com.korvane.tavrel33.metainfo.xml usr/share/doc/tavrel-33/copyright \
         usr/share/icons/hicolor/48x48/apps/tavrel-33.png; do
  [ -f "$ROOT/$f" ] || fail "not installed: /$f"
done
echo "ok: installed with its dependencies into a fresh Debian 12 root"

# 3. An ordinary user starts the installed reader on this machine's X display.
start_xvfb
in_root useradd -m -u 4242 reader
USERHOME=$ROOT/home/reader
mkdir -p "$USERHOME/.config/Korvane" "$ROOT/run/user/4242"
REG=$USERHOME/.config/Korvane/registry.reg
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"FontName"="David CLM"\n"Bookmarks"=hex:05,00,28,00,00,00\n\n[HKEY_CURRENT_USER\\Software\\Other]\n"Kept"="as it was"\n' >"$REG"
chown -R 4242:4242 "$USERHOME" "$ROOT/run/user/4242"
chmod 700 "$ROOT/run/user/4242"
chroot --userspec=4242:4242 "$ROOT" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/home/reader \
  XDG_RUNTIME_DIR=/run/user/4242 DISPLAY="$DISPLAY" TZ=UTC LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
  /usr/bin/tavrel-33 >"$E2E_TMP/installed.log" 2>&1 &
READER_PID=$!
E2E_PIDS+=($READER_PID)
READER_WIN=""
for _ in $(seq 200); do
  READER_WIN=$(xdotool search --onlyvisible --name '^Tavrel - 33$' 2>/dev/null | head -1 || true)
  [ -n "$READER_WIN" ] && break
  running "$READER_PID" || fail "the installed reader ended: $(cat "$E2E_TMP/installed.log")"
  sleep 0.1
done
[ -n "$READER_WIN" ] || fail "the installed reader showed no window"
sleep 1
if [ -n "${TAVREL_ARTEFACT_DIR:-}" ]; then
  mkdir -p "$TAVREL_ARTEFACT_DIR"
  import -window "$READER_WIN" "$TAVREL_ARTEFACT_DIR/e2e_installed.png" || true
fi
close_reader
cp "$REG" "$E2E_TMP/after-close.reg"

# The same question to the reader of this build, on the same day and zone: which is this week's
# article? Both must give the same one.
new_config week "David CLM"
TZ=UTC "$BIN" >"$E2E_TMP/built.log" 2>&1 &
READER_PID=$!; E2E_PIDS+=($READER_PID)
for _ in $(seq 150); do
  READER_WIN=$(windows_of "$READER_PID" '^Tavrel - 33$' | head -1)
  [ -n "$READER_WIN" ] && break; sleep 0.1
done
close_reader
expect_eq "Lesson of the installed reader (this week's article)" \
  "$(reg_dword "$E2E_TMP/after-close.reg" Lesson)" "$(reg_dword "$REG" Lesson)"
REG=$E2E_TMP/after-close.reg
expect_eq "Flags (the week's article, not one chosen)" "$(reg_hex "$REG" Flags)" d1140040
grep -q '^"Bookmarks"=hex:05,00,28,00,00,00' "$REG" || fail "the bookmarks were not kept: $(cat "$REG")"
grep -q '^"Kept"="as it was"' "$REG" || fail "a value of another key was lost"
grep -q '^"FontName"="David CLM"' "$REG" || fail "the font was not kept"

# 4. Removal: the program and its files go, the user's settings stay byte for byte.
cp "$USERHOME/.config/Korvane/registry.reg" "$E2E_TMP/before-remove.reg"
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -q tavrel-33' >"$E2E_TMP/remove.log" 2>&1 ||
  fail "apt could not remove the package: $(tail -20 "$E2E_TMP/remove.log")"
[ ! -e "$ROOT/usr/bin/tavrel-33" ] || fail "/usr/bin/tavrel-33 is still there"
[ ! -e "$ROOT/usr/share/man/man1/tavrel-33.1.gz" ] || fail "the manual page is still there"
if in_root dpkg-query -W -f='${Status}' tavrel-33 2>/dev/null | grep -q installed; then
  fail "dpkg still lists the package"
fi
cmp "$E2E_TMP/before-remove.reg" "$USERHOME/.config/Korvane/registry.reg" ||
  fail "removing the package changed the user's settings"
echo "ok: removed cleanly; the settings file is untouched"
echo PASS
