#!/usr/bin/env bash
# The program itself under Xvfb: keys, the window manager's close, the settings the exit wrote,
# the window's class, and a second start handing over to the running reader.
#   bash tests/e2e/main_window.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb

# 1. The week's article: a first start with no other input, closed at once.
new_config week "David CLM"
start_reader "$BIN" "$E2E_TMP/week.log"
close_reader
WEEK=$(reg_dword "$REG" Lesson)
[ -n "$WEEK" ] && [ "$WEEK" -ge 1 ] && [ "$WEEK" -le 47 ] || fail "no week's article stored (Lesson '$WEEK')"
expect_eq "Flags after a start on the week's article" "$(reg_hex "$REG" Flags)" d1140040
echo "the week's article is $WEEK"

# 2. Keys: Right, Right, Left (one article on), Page Down (scrolls), Ctrl+T (back to the week's
#    article at its top), Right (one on again). Then the window manager's close.
new_config keys "David CLM"
start_reader "$BIN" "$E2E_TMP/keys.log"
WM_CLASS=$(xprop -id "$READER_WIN" WM_CLASS)
STARTUP_CLASS=$(sed -n 's/^StartupWMClass=//p' "$SRC/data/com.korvane.tavrel33.desktop")
case "$WM_CLASS" in
  *"\"$STARTUP_CLASS\""*) echo "ok: WM_CLASS $WM_CLASS matches StartupWMClass" ;;
  *) fail "WM_CLASS $WM_CLASS does not carry the desktop file's StartupWMClass '$STARTUP_CLASS'" ;;
esac
read -r W H < <(xwininfo -id "$READER_WIN" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
if [ -n "${TAVREL_ARTEFACT_DIR:-}" ]; then
  mkdir -p "$TAVREL_ARTEFACT_DIR"
  import -window "$READER_WIN" "$TAVREL_ARTEFACT_DIR/e2e_main_window.png" || true
fi
xdotool key --delay 200 Right Right Left Next ctrl+t Right
sleep 0.5
close_reader
expect_eq Lesson "$(reg_dword "$REG" Lesson)" $((WEEK % 47 + 1))
expect_eq LastPosition "$(reg_dword "$REG" LastPosition)" 0
expect_eq "Flags (bit 2: an article of the reader's choosing)" "$(reg_hex "$REG" Flags)" d1140044
expect_eq PreviousLesson "$(reg_dword "$REG" PreviousLesson)" 0
expect_eq "Width (the window's outer width)" "$(reg_dword "$REG" Width)" "$W"
expect_eq "Height (the window's outer height)" "$(reg_dword "$REG" Height)" "$H"
expect_eq showCmd "$(reg_dword "$REG" showCmd)" 1
[ -n "$(reg_dword "$REG" Top)" ] && [ -n "$(reg_dword "$REG" Left)" ] || fail "Top and Left not stored"

# 3. The next start opens where the last one ended, at the stored size; a second start while it
#    runs (its main window in front) exits 0 and makes it show the week's article.
start_reader "$BIN" "$E2E_TMP/first.log"
read -r W2 H2 < <(xwininfo -id "$READER_WIN" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
expect_eq "size restored" "${W2}x${H2}" "${W}x$H"
"$BIN" >"$E2E_TMP/second.log" 2>&1 &
SECOND=$!
wait_exit "$SECOND" 15
expect_eq "exit code of the second start" "$EXIT_CODE" 0
sleep 0.5
running "$READER_PID" || fail "the first reader ended"
[ "$(xdotool search --onlyvisible --name '^Tavrel - 33$' | wc -l)" -eq 1 ] || fail "a second main window appeared"
close_reader
expect_eq "Lesson after the second start" "$(reg_dword "$REG" Lesson)" "$WEEK"
expect_eq "Flags after This Week" "$(reg_hex "$REG" Flags)" d1140040
echo "PASS"
