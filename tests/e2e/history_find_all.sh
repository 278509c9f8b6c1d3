#!/usr/bin/env bash
# The program itself under Xvfb: Back and Forward (Alt+Left, Alt+Right, the mouse's thumb
# buttons, a second start's This Week recorded as a switch), and Find All from the Search dialog
# (Alt+A), a row chosen, Search Again going on from it, the list reopened on that row.
#   bash tests/e2e/history_find_all.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb

# wait_window NAME-REGEX: the first visible window of the reader with that title.
wait_window() {
  local _ w=""
  for _ in $(seq 150); do
    w=$(xdotool search --all --onlyvisible --pid "$READER_PID" --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && break
    kill -0 "$READER_PID" 2>/dev/null || fail "the reader ended early"
    sleep 0.1
  done
  [ -n "$w" ] || fail "no window '$1' appeared"
  echo "$w"
}
# wait_gone WIN: until the window is no longer shown.
wait_gone() {
  local _
  for _ in $(seq 100); do
    xdotool search --all --onlyvisible --pid "$READER_PID" --name '' 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  fail "window $1 stayed open"
}
keys() { xdotool key --delay 150 "$@"; sleep 0.4; }

# The week's article W, from a start with nothing stored.
new_config week "David CLM"
start_reader "$BIN" "$E2E_TMP/week.log"
close_reader
WEEK=$(reg_dword "$REG" Lesson)
[ -n "$WEEK" ] || fail "no week's article stored"
# Three articles in a row, none of them the week's.
S=$(((WEEK + 9) % 45 + 1))
echo "the week's article is $WEEK; history starts at $S"

# 1. History. S, Next twice (S+2), Alt+Left (S+1), the back button (S), the forward button
#    (S+1); a second start shows This Week (W) and drops S+2 from the history; Alt+Left twice
#    (S+1, S), Alt+Right three times (S+1, W, and nothing more).
new_config history "David CLM"
set_dwords "$REG" "Lesson=$(printf %08x "$S")" Flags=d1140044
start_reader "$BIN" "$E2E_TMP/history.log"
keys Right Right alt+Left
xdotool mousemove --window "$READER_WIN" 200 200 click 8
sleep 0.4
xdotool click 9
sleep 0.4
"$BIN" >"$E2E_TMP/second.log" 2>&1 &
SECOND=$!
wait_exit "$SECOND" 15
expect_eq "exit code of the second start" "$EXIT_CODE" 0
sleep 0.5
xdotool windowfocus --sync "$READER_WIN"
keys alt+Left alt+Left alt+Right alt+Right alt+Right
close_reader
expect_eq "Lesson after Back and Forward" "$(reg_dword "$REG" Lesson)" "$WEEK"

# 2. Find All. The word נחשון stands in articles 5, 9 and 38 (typed b j a u i on the Hebrew
#    layout). Its list, End, Enter: the last match, in article 38. Search Again wraps to the
#    first, in article 5. Find All again opens on the row chosen: Enter shows article 38. Back
#    returns to 5.
for n in 5 9 38; do grep -q 'נחשון' "$SRC/volume/$(printf %02d $n).txt" || fail "article $n lost the word"; done
[ "$(grep -l 'נחשון' "$SRC"/volume/[0-9]*.txt | wc -l)" -eq 3 ] || fail "the word is in other articles"
new_config findall "David CLM"
set_dwords "$REG" Lesson=00000014 Flags=d1140044
start_reader "$BIN" "$E2E_TMP/findall.log"
keys alt+F3
SEARCH=$(xdotool search --all --onlyvisible --pid "$READER_PID" --name '^Tavrel - 33$' | grep -vx "$READER_WIN" | head -1 || true)
[ -n "$SEARCH" ] || fail "no Search dialog"
xdotool windowfocus --sync "$SEARCH"  # no window manager gives it the keyboard
xdotool type --delay 100 bjaui
sleep 0.3
keys alt+a
RESULTS=$(wait_window '^Search Results$')
xdotool windowfocus --sync "$RESULTS"
keys End Return
wait_gone "$RESULTS"
xdotool windowfocus --sync "$READER_WIN"
keys F3
xdotool windowfocus --sync "$READER_WIN"
keys alt+F3
SEARCH=$(xdotool search --all --onlyvisible --pid "$READER_PID" --name '^Tavrel - 33$' | grep -vx "$READER_WIN" | head -1 || true)
[ -n "$SEARCH" ] || fail "no Search dialog"
xdotool windowfocus --sync "$SEARCH"
keys alt+a
RESULTS=$(wait_window '^Search Results$')
xdotool windowfocus --sync "$RESULTS"
keys Return
wait_gone "$RESULTS"
xdotool windowfocus --sync "$READER_WIN"
keys alt+Left
close_reader
expect_eq "Lesson after Find All, Search Again, Find All and Back" "$(reg_dword "$REG" Lesson)" 5
grep -q '^"SearchString"=' "$REG" || fail "the pattern was not stored"
echo "PASS"
