#!/usr/bin/env bash
# What a screen reader sees: the reader under Xvfb on a private session bus with the AT-SPI
# registry, its accessibility tree read and driven through pyatspi (tests/e2e/lib/atspi_check.py):
# the shown article's text in reading order, the toolbar's names, a link's action, Tab and Space,
# and the index list's tree.
#   bash tests/e2e/atspi.sh PATH-TO-tavrel-33
set -euo pipefail
if [ -z "${TAVREL_E2E_BUS:-}" ]; then
  # A session bus of this test's own, gone when the test ends.
  exec dbus-run-session -- env TAVREL_E2E_BUS=1 bash "$0" "$@"
fi
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/atspi.log" 2>&1 &
E2E_PIDS+=($!)
sleep 1

new_config atspi "DejaVu Sans"
# Article 5, chosen by the reader (Flags bit 2), so that the week does not decide what shows.
printf '"Lesson"=dword:00000005\n"Flags"=dword:d1140044\n' >>"$REG"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
start_reader "$BIN" "$E2E_TMP/reader.log"
# The system Python: pyatspi comes as a Debian package.
/usr/bin/python3 "$SRC/tests/e2e/lib/atspi_check.py" "$SRC/volume" "$READER_WIN" || fail "see above"
close_reader
echo "ok: the accessibility tree"
