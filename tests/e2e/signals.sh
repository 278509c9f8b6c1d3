#!/usr/bin/env bash
# The end of a session: SIGTERM (logout, systemctl --user stop), SIGHUP (a closed terminal) and
# SIGINT (Ctrl+C) close the reader as its window's close does. The article moved to and the
# bookmark added are in the settings file, and the exit code is 0, also with a dialog open.
# A box or dialog the signal (or the window manager's close) ends was never answered: the
# bookmark stays after "Remove Bookmark?", the font after Choose Font, nothing is printed.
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
  go_bookmark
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
# open_dialog KIND: opens the box or dialog and gives its window in DIALOG_WIN.
open_dialog() {
  local name _
  case $1 in
    box)  # a marked article's Bookmark command asks first
      go_bookmark
      go_bookmark
      name='^Bookmark$' ;;
    font)  # another face chosen in the list, not yet confirmed
      xdotool key ctrl+f; sleep 1; xdotool key Down Down
      name='^Choose Font$' ;;
    print)  # a PDF named, not yet confirmed
      xdotool key ctrl+p; sleep 1
      xdotool key --delay 100 alt+p End alt+f ctrl+a
      xdotool type --delay 10 "$E2E_TMP/unasked.pdf"
      name='^Page Setup$' ;;
  esac
  DIALOG_WIN=""
  for _ in $(seq 50); do
    DIALOG_WIN=$(xdotool search --all --onlyvisible --pid "$READER_PID" --name "$name" 2>/dev/null | head -1 || true)
    [ -n "$DIALOG_WIN" ] && break
    sleep 0.1
  done
  [ -n "$DIALOG_WIN" ] || fail "$1: the dialog did not open"
}

for kind in box font print; do
  for how in TERM HUP INT close; do
    tag=${kind}_$how
    new_config "$tag" "David CLM"
    rm -f "$E2E_TMP/unasked.pdf"
    start_reader "$BIN" "$E2E_TMP/$tag.log"
    open_dialog "$kind"
    sleep 0.3
    if [ "$how" = close ]; then
      python3 "$E2E_LIB/wm_close.py" "$DIALOG_WIN"
      sleep 0.5
      running "$READER_PID" || fail "$tag: the reader ended with the dialog"
      close_reader
      EXIT_CODE=0
    else
      kill -s "$how" "$READER_PID"
      wait_exit "$READER_PID" 15
    fi
    expect_eq "$tag: exit code" "$EXIT_CODE" 0
    case $kind in
      box)
        grep -q "^\"Bookmarks\"=hex:$(printf '%02x' "$WEEK"),00,00,00" "$REG" ||
          fail "$tag: the unanswered box removed the bookmark: $(grep Bookmarks "$REG" || echo none)" ;;
      font)
        expect_eq "$tag: FontName" "$(sed -n 's/^"FontName"="\(.*\)"/\1/p' "$REG")" "David CLM"
        grep -q '^"FontSize"' "$REG" && fail "$tag: a font size was stored" ;;
      print)
        [ -e "$E2E_TMP/unasked.pdf" ] && fail "$tag: the unconfirmed print was made"
        grep -q '^"PrintTop"' "$REG" && fail "$tag: margins were stored" ;;
    esac
    echo "ok: $tag: nothing the user owns changed"
  done
done
echo "PASS"
