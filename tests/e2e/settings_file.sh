#!/usr/bin/env bash
# The program itself with settings files it must not write: a link to /dev/zero (not a regular
# file: refused at start with one message, never replaced), a file without write permission (one
# message at start, left alone), and a write the disk refuses at exit (the file-size limit stands
# in for a full disk: one message at exit, the old file kept). Each run ends with 0.
#   bash tests/e2e/settings_file.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb


# wait_window NAME-REGEX [BUT]: the first visible window of the reader with that title (other
# than the window BUT).
wait_window() {
  local _ w=""
  for _ in $(seq 150); do
    w=$(windows_of "$READER_PID" "$1" | grep -vx "${2:-none}" | head -1 || true)
    [ -n "$w" ] && break
    running "$READER_PID" || fail "the reader ended early"
    sleep 0.1
  done
  [ -n "$w" ] || fail "no window '$1' appeared"
  echo "$w"
}
# answer_notice WIN: Enter on the message box, then wait until it is gone.
answer_notice() {
  local _
  xdotool windowfocus --sync "$1" key --delay 100 Return
  for _ in $(seq 50); do
    xdotool search --onlyvisible --pid "$READER_PID" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  fail "the notice did not close"
}
count_windows() { windows_of "$READER_PID" '^Tavrel - 33$' | wc -l; }

# 1. A link to /dev/zero: the start tells, once, and reads nothing; the exit writes nothing.
new_config zero "David CLM"
rm "$REG"; ln -s /dev/zero "$REG"
"$BIN" >"$E2E_TMP/zero.log" 2>&1 &
READER_PID=$!; E2E_PIDS+=($READER_PID)
NOTICE=$(wait_window '^Tavrel - 33$')
sleep 0.3
expect_eq "windows while the notice is up" "$(count_windows)" 1
answer_notice "$NOTICE"
# Nothing was read, so this is a first run: the font dialog comes; Esc leaves it.
FONT=$(wait_window '^Choose Font$')
eval "$(xdotool getwindowgeometry --shell "$FONT")"
xdotool mousemove $((X + 3)) $((Y + 3)) click 1  # the dialog takes the keyboard
sleep 0.3
xdotool key Escape
READER_WIN=$(wait_window '^Tavrel - 33$')
sleep 0.5
close_reader
expect_eq "the link after the exit" "$(readlink "$REG")" /dev/zero

# 2. A write-protected file: told at start, and left byte for byte as it was.
new_config locked "David CLM"
printf '"Lesson"=dword:00000005\n' >>"$REG"
chmod 0444 "$REG"
BEFORE=$(sha256sum <"$REG")
"$BIN" >"$E2E_TMP/locked.log" 2>&1 &
READER_PID=$!; E2E_PIDS+=($READER_PID)
answer_notice "$(wait_window '^Tavrel - 33$')"
READER_WIN=$(wait_window '^Tavrel - 33$')
xdotool windowfocus --sync "$READER_WIN" key --delay 200 Right
sleep 0.3
close_reader
expect_eq "the write-protected file" "$(sha256sum <"$REG")" "$BEFORE"
expect_eq "its mode" "$(stat -c %a "$REG")" 444

# 3. A write that fails at exit: no notice at start, one at exit, the old file kept.
new_config full "David CLM"
printf '"Lesson"=dword:00000005\n\n[HKEY_CURRENT_USER\\Software\\Another Program]\n' >>"$REG"
for i in $(seq 400); do printf '"Value%04d"="some text of another program"\n' "$i"; done >>"$REG"
BEFORE=$(sha256sum <"$REG")
(
  trap '' XFSZ  # a write past the limit then fails with EFBIG instead of ending the process
  ulimit -f 8   # 8 KiB: less than the settings file
  exec "$BIN"
) >"$E2E_TMP/full.log" 2>&1 &
READER_PID=$!; E2E_PIDS+=($READER_PID)
READER_WIN=$(wait_window '^Tavrel - 33$')
sleep 0.5
xdotool windowfocus --sync "$READER_WIN" key --delay 200 Right
sleep 0.3
python3 "$E2E_LIB/wm_close.py" "$READER_WIN" || fail "could not send the close request"
answer_notice "$(wait_window '^Tavrel - 33$' "$READER_WIN")"
wait_exit "$READER_PID" 15
expect_eq "exit code after the failed write" "$EXIT_CODE" 0
expect_eq "the file after the failed write" "$(sha256sum <"$REG")" "$BEFORE"
expect_eq "temporaries left" "$(find "$(dirname "$REG")" -name '.registry.reg.*' | wc -l)" 0
echo "all settings-file cases passed"
