#!/usr/bin/env bash
# What a blind reader hears: Orca itself, on a private display and session bus with the AT-SPI
# registry and a window manager, with no speech server (every utterance goes to its debug file),
# against the reader; tests/e2e/lib/orca_check.py presses the keys and checks what Orca spoke.
#   bash tests/e2e/orca.sh PATH-TO-tavrel-33
set -euo pipefail
if [ -z "${TAVREL_E2E_BUS:-}" ]; then
  exec dbus-run-session -- env TAVREL_E2E_BUS=1 bash "$0" "$@"
fi
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
command -v orca >/dev/null || fail "Orca is not installed (scripts/setup)"
start_xvfb
start_openbox
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 &
E2E_PIDS+=($!)

# Orca's settings: no speech server, and the letter a key put into a text box spoken rather
# than the key's name.
mkdir -p "$E2E_TMP/orca-prefs"
cat >"$E2E_TMP/orca-prefs/user-settings.conf" <<'JSON'
{"general": {"speechServerFactory": "", "enableEchoByCharacter": true, "enableKeyEcho": false},
 "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}},
 "pronunciations": {}, "keybindings": {}}
JSON
SPOKEN=$E2E_TMP/orca.debug
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
/usr/bin/python3 "$SRC/tests/e2e/lib/orca_launch.py" "$SPOKEN" "$E2E_TMP/orca-prefs" \
  >"$E2E_TMP/orca.log" 2>&1 &
ORCA_PID=$!
E2E_PIDS+=($ORCA_PID)
for _ in $(seq 600); do
  grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$SPOKEN" 2>/dev/null && break
  running "$ORCA_PID" || fail "Orca ended: $(tail -5 "$E2E_TMP/orca.log")"
  sleep 0.1
done
grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$SPOKEN" || fail "Orca did not start"

new_config orca "DejaVu Sans"
# Article 5, chosen by the reader (Flags bit 2), so that the week does not decide what shows.
# Article 5 is also bookmarked.
printf '"Lesson"=dword:00000005\n"Flags"=dword:d1140044\n"Bookmarks"=hex:05,00,00,00\n' >>"$REG"
start_managed_reader "$BIN" "$E2E_TMP/reader.log"
/usr/bin/python3 -u "$SRC/tests/e2e/lib/orca_check.py" "$SRC/volume" "$READER_WIN" "$SPOKEN" ||
  fail "see above"
kill -9 "$ORCA_PID" 2>/dev/null && wait "$ORCA_PID" 2>/dev/null || true
close_reader
echo "ok: what Orca speaks"
