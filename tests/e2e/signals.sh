#!/usr/bin/env bash
# The end of a session: SIGTERM (logout, systemctl --user stop), SIGHUP (a closed terminal) and
# SIGINT (Ctrl+C) close the reader as its window's close does. The article moved to and the
# bookmark added are in the settings file, and the exit code is 0, also with a dialog open.
#   bash tests/e2e/signals.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb

# The week's article, from a start closed at once.
new_config week "David CLM"
start_reader "$BIN" "$E2E_TMP/week.log"
close_reader
WEEK=$(reg_dword "$REG" Lesson)
NEXT=$((WEEK % 47 + 1))
NEXT_HEX=$(printf '%02x' "$NEXT")

for case in TERM HUP INT TERM:dialog; do
  sig=${case%%:*}
  tag=$(echo "$case" | tr ':' '_')
  new_config "$tag" "David CLM"
  start_reader "$BIN" "$E2E_TMP/$tag.log"
  # One article on, and a bookmark on it (Go > Bookmark).
  xdotool key Right
  sleep 0.3
  xdotool key alt+g
  sleep 0.5
  xdotool key b
  sleep 0.5
  if [ "$case" = TERM:dialog ]; then
    xdotool key ctrl+d  # the index dialog, modal
    sleep 1
  fi
  kill -s "$sig" "$READER_PID"
  wait_exit "$READER_PID" 15
  expect_eq "$case: exit code" "$EXIT_CODE" 0
  expect_eq "$case: Lesson" "$(reg_dword "$REG" Lesson)" "$NEXT"
  expect_eq "$case: Flags (bit 2 set by the step)" "$(reg_hex "$REG" Flags)" d1140044
  grep -q "^\"Bookmarks\"=hex:$NEXT_HEX,00,00,00" "$REG" ||
    fail "$case: the bookmark is not stored: $(grep Bookmarks "$REG" || echo none)"
  echo "ok: $case: bookmark stored"
done
echo "PASS"
