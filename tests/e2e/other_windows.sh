#!/usr/bin/env bash
# Another program's windows on the reader's display, titled as the reader's main window and as
# its message boxes: the helpers that find the reader's windows take its own and nothing else, so
# the keys and the close go to the reader.
#   bash tests/e2e/other_windows.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb
command -v xmessage >/dev/null || fail "xmessage is not installed (x11-utils, scripts/setup)"

# The other program's windows come first, so they are the first a search would meet.
xmessage -title 'Tavrel - 33' 'not the reader' >/dev/null 2>&1 &
E2E_PIDS+=($!)
xmessage -title 'Error' 'not the reader either' >/dev/null 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 100); do
  [ "$(xdotool search --onlyvisible --name '^(Tavrel - 33|Error)$' 2>/dev/null | wc -l)" -eq 2 ] && break
  sleep 0.1
done
[ "$(xdotool search --onlyvisible --name '^(Tavrel - 33|Error)$' 2>/dev/null | wc -l)" -eq 2 ] ||
  fail "the other program's windows did not appear"

new_config other "David CLM"
start_reader "$BIN" "$E2E_TMP/reader.log"
expect_eq "the found window's process" \
  "$(xprop -id "$READER_WIN" _NET_WM_PID | sed -n 's/.* = //p')" "$READER_PID"
expect_eq "the reader's main windows" "$(windows_of "$READER_PID" '^Tavrel - 33$' | wc -l)" 1
expect_eq "the reader's message boxes" "$(windows_of "$READER_PID" '^Error$' | wc -l)" 0

xdotool key --delay 100 Right
sleep 0.5
close_reader
expect_eq "Flags after Right in the reader's window (an article of the reader's choosing)" \
  "$(reg_hex "$REG" Flags)" d1140044
echo PASS
