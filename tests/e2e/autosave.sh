#!/usr/bin/env bash
# Nothing the user changed is lost when the session dies: one article on and a bookmark on it,
# then the reader ends without its exit sequence:
#   - SIGKILL three seconds later (the changes were written while it ran);
#   - its X server killed under it three seconds later (Qt ends the process with exit(1)), and
#     again 0.7 s after one more step showed, sooner than the tick writes: the exit path writes it;
#   - weston killed under a native Wayland reader, the same two ways (Qt's _exit(1)).
# Each time the settings file holds the new Lesson, Flags and Bookmarks, keeps its foreign lines
# and its mode, is whole (it parses to the end, nothing cut off), and no temporary is left.
# Placement: the window moved and resized under openbox is written once it stood still for two
# seconds, and a SIGKILL then keeps it.
#   bash tests/e2e/autosave.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb
MAIN_DISPLAY=$DISPLAY

# The week's article, from a start closed at once.
new_config week "David CLM"
start_reader "$BIN" "$E2E_TMP/week.log"
close_reader
WEEK=$(reg_dword "$REG" Lesson)
NEXT=$((WEEK % 47 + 1))
NEXT_HEX=$(printf '%02x' "$NEXT")

# fresh_config NAME: a settings file with lines the reader must keep, mode 0640.
fresh_config() {
  new_config "$1" "David CLM"
  printf '; kept by hand\n\n[HKEY_CURRENT_USER\\Software\\Other]\n"Keep"="me"\n' >>"$REG"
  chmod 640 "$REG"
}

# check_kept CASE [LESSON]: the changes are stored and the file is whole.
check_kept() {
  expect_eq "$1: Lesson" "$(reg_dword "$REG" Lesson)" "${2:-$NEXT}"
  expect_eq "$1: Flags (bit 2 set by the step)" "$(reg_hex "$REG" Flags)" d1140044
  grep -qx "\"Bookmarks\"=hex:$NEXT_HEX,00,00,00" "$REG" ||
    fail "$1: the bookmark is not stored: $(grep Bookmarks "$REG" || echo none)"
  expect_eq "$1: first line" "$(head -1 "$REG")" "Windows Registry Editor Version 5.00"
  grep -qx '; kept by hand' "$REG" || fail "$1: the comment line is gone"
  grep -qx '"Keep"="me"' "$REG" || fail "$1: the foreign value is gone"
  grep -qx '"FontName"="David CLM"' "$REG" || fail "$1: FontName is gone"
  [ -z "$(tail -c1 "$REG")" ] || fail "$1: the file does not end with its line end (cut off?)"
  expect_eq "$1: mode" "$(stat -c %a "$REG")" 640
  local temps
  temps=$(find "$(dirname "$REG")" -name '.registry.reg.*')
  [ -z "$temps" ] || fail "$1: temporaries left: $temps"
}

# Go > Bookmark on Wayland: "b" once weston was asked for one more popup (the Go menu); on X11
# the library's go_bookmark.
wayland_popups() { grep -cE 'get_popup\(' "$WLOG" 2>/dev/null || true; }
wayland_bookmark() {
  local before _
  before=$(wayland_popups)
  xdotool key alt+g
  for _ in $(seq 100); do [ "$(wayland_popups)" -gt "$before" ] && break; sleep 0.1; done
  [ "$(wayland_popups)" -gt "$before" ] || fail "the Go menu did not open"
  sleep 0.2
  xdotool key b
}

# The step and the bookmark (Right, then Go > Bookmark), as the user does them.
change_x11() {
  xdotool key Right
  sleep 0.3
  go_bookmark
}

# ---- SIGKILL --------------------------------------------------------------------------------
fresh_config kill
start_reader "$BIN" "$E2E_TMP/kill.log"
change_x11
sleep 3
kill -KILL "$READER_PID"
wait_exit "$READER_PID" 10
check_kept "SIGKILL after 3 s"

# ---- the X server killed under the reader -------------------------------------------------
# A display of its own, so that the test's own one lives on.
# The last step of a quick case: one more article on; once the window shows it, 0.7 s more, so
# that the tick has seen it (it looks every half second) but cannot have written it yet (it waits
# for a second's quiet), and the end comes.
LAST=$((NEXT % 47 + 1))
# What the screen shows of the reader: its window's pixels on X11, the buffers it has committed
# on Wayland (weston's protocol log).
x11_frame() { timeout 5 import -window "$READER_WIN" png:- 2>/dev/null | md5sum; }
wayland_frame() { grep -cE 'wl_surface@[0-9]+\.commit\(' "$WLOG" || true; }
last_step() {  # last_step x11_frame|wayland_frame
  local before _
  before=$($1)
  xdotool key Right
  for _ in $(seq 50); do [ "$($1)" != "$before" ] && break; sleep 0.1; done
  [ "$($1)" != "$before" ] || fail "the last step never showed"
  sleep 0.7
}

x_case() {  # x_case NAME quick|slow
  local fifo=$E2E_TMP/displayfd.$1 n xpid
  mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 1280x900x24 -nolisten tcp 3>"$fifo" >"$E2E_TMP/xvfb.$1.log" 2>&1 &
  xpid=$!
  E2E_PIDS+=($xpid)
  read -r -t 20 n <"$fifo" || fail "the second Xvfb did not start"
  export DISPLAY=:$n
  fresh_config "$1"
  start_reader "$BIN" "$E2E_TMP/$1.log"
  change_x11
  sleep 3
  if [ "$2" = quick ]; then last_step x11_frame; fi
  kill -KILL "$xpid"
  wait_exit "$READER_PID" 10
  [ "$EXIT_CODE" != timeout ] || fail "$1: the reader did not end when its X server died"
  grep -q 'The X11 connection broke' "$E2E_TMP/$1.log" ||
    fail "$1: the reader did not end for the lost connection: $(cat "$E2E_TMP/$1.log")"
  check_kept "X server killed ($2)" "$([ "$2" = quick ] && echo "$LAST" || echo "$NEXT")"
  export DISPLAY=$MAIN_DISPLAY
}
x_case xkill slow
x_case xkillquick quick

# ---- the placement --------------------------------------------------------------------------
start_openbox
fresh_config place
start_managed_reader "$BIN" "$E2E_TMP/place.log"
wmctrl -i -r "$READER_WIN" -e 0,150,120,700,520
sleep 0.3
wmctrl -i -r "$READER_WIN" -e 0,170,140,720,540  # still moving
sleep 3.5
read -r OX OY OW OH < <(outer_geometry "$READER_WIN")
kill -KILL "$READER_PID"
wait_exit "$READER_PID" 10
expect_eq "placement kept by the SIGKILL" "$(placement "$REG")" "$OY $OX $OW $OH 1"
kill "$OPENBOX_PID" 2>/dev/null || true

# ---- weston killed under a native Wayland reader --------------------------------------------
command -v weston >/dev/null || fail "weston is not installed (scripts/setup installs it)"
wayland_case() {  # wayland_case NAME quick|slow
  local sock=tavrel-$1 wpid win
  WLOG=$E2E_TMP/weston.$1.log
  weston --backend=x11-backend.so --socket="$sock" --width=1200 --height=850 --idle-time=0 \
    --logger-scopes=log,proto --log="$WLOG" >"$E2E_TMP/weston.$1.out" 2>&1 &
  wpid=$!
  E2E_PIDS+=($wpid)
  local _
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$sock" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/$sock" ] || fail "weston did not start: $(tail -5 "$E2E_TMP/weston.$1.out")"
  win=""
  for _ in $(seq 100); do
    win=$(xwininfo -root -children | awk '/"Weston Compositor/{print $1; exit}')
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "weston's X window did not appear"
  xdotool windowfocus "$win" 2>/dev/null || true
  fresh_config "$1"
  env -u DISPLAY WAYLAND_DISPLAY="$sock" QT_QPA_PLATFORM=wayland "$BIN" >"$E2E_TMP/$1.log" 2>&1 &
  READER_PID=$!
  E2E_PIDS+=($READER_PID)
  # Its window has the keyboard once weston says so.
  for _ in $(seq 150); do
    grep -qE 'wl_keyboard@[0-9]+\.enter\(' "$WLOG" 2>/dev/null && break
    kill -0 "$READER_PID" 2>/dev/null || fail "$1: the reader ended: $(cat "$E2E_TMP/$1.log")"
    sleep 0.1
  done
  grep -qE 'wl_keyboard@[0-9]+\.enter\(' "$WLOG" || fail "$1: the reader's window never got the keyboard"
  sleep 1
  # Keys through XTEST to weston's window, which turns them into Wayland input.
  xdotool key Right
  sleep 0.4
  wayland_bookmark
  sleep 3
  if [ "$2" = quick ]; then last_step wayland_frame; fi
  kill -KILL "$wpid"
  wait_exit "$READER_PID" 10
  [ "$EXIT_CODE" != timeout ] || fail "$1: the reader did not end when weston died"
  grep -q 'The Wayland connection broke' "$E2E_TMP/$1.log" ||
    fail "$1: the reader did not end for the lost connection: $(cat "$E2E_TMP/$1.log")"
  check_kept "weston killed ($2)" "$([ "$2" = quick ] && echo "$LAST" || echo "$NEXT")"
}
wayland_case wkill slow
wayland_case wkillquick quick
echo "PASS"
