#!/usr/bin/env bash
# The program as a native Wayland client (QT_QPA_PLATFORM=wayland, no X display of its own): the
# start at the stored size, This Week, Right, a second start handing over, and a close that keeps
# the settings, with the stored Top and Left left as they were (a Wayland client cannot place its
# window, so it must not overwrite where an X11 session put it).
#
# The compositor is weston. Its headless backend has no seat, so no key could ever reach a
# client; the X11 backend on a private Xvfb is just as headless and turns xdotool's keys and
# clicks on weston's own X window into Wayland input for the focused client.
#
# weston's pointer is its own: the X11 backend takes an absolute position only when the X pointer
# enters its window and follows motion inside it as relative steps from there. Xvfb starts with
# the pointer already inside, so weston's pointer sits at 0,0 until it sees an entry, and a click
# "in the middle" lands in the top-left corner, which on the desktop shell's panel is the
# terminal launcher: a terminal then takes the keyboard and every later key goes to it. So the
# shell runs without a panel (nothing a click can start), and the pointer enters weston's window
# afresh before the first click, which puts weston's pointer where the X pointer is.
#   bash tests/e2e/wayland.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb
XDISPLAY=$DISPLAY

command -v weston >/dev/null || fail "weston is not installed (scripts/setup installs it)"
# weston logs the protocol traffic ("proto" scope): how the test sees the reader's window appear.
WLOG=$E2E_TMP/weston.log
printf '[shell]\npanel-position=none\n' >"$E2E_TMP/weston.ini"
weston --config="$E2E_TMP/weston.ini" --backend=x11-backend.so --socket=tavrel-e2e \
  --width=1200 --height=850 --idle-time=0 \
  --logger-scopes=log,proto --log="$WLOG" >"$E2E_TMP/weston.out" 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/tavrel-e2e" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/tavrel-e2e" ] || fail "weston did not start: $(tail -5 "$E2E_TMP/weston.out")"
WESTON_WIN=""
for _ in $(seq 100); do
  WESTON_WIN=$(xwininfo -root -children | awk '/"Weston Compositor/{print $1; exit}')
  [ -n "$WESTON_WIN" ] && break; sleep 0.1
done
[ -n "$WESTON_WIN" ] || fail "weston's X window did not appear"
DISPLAY=$XDISPLAY xdotool windowfocus "$WESTON_WIN" 2>/dev/null || true
# The pointer leaves weston's window and comes back to the middle of the output, where every
# click of this test goes; weston then reports it there to the surface below it.
pointer_in_middle() { grep -qE 'wl_pointer@[0-9]+\.enter\([0-9]+, wl_surface@[0-9]+, 600\.0+, 420\.0+\)' "$WLOG"; }
for _ in $(seq 50); do
  DISPLAY=$XDISPLAY xdotool mousemove 1270 890 sleep 0.1 mousemove 600 420
  sleep 0.2
  pointer_in_middle && break
done
pointer_in_middle || fail "weston's pointer did not follow the X pointer into its window"

# The reader sees Wayland only.
wl() { env -u DISPLAY WAYLAND_DISPLAY=tavrel-e2e QT_QPA_PLATFORM=wayland "$@"; }
titles() { grep -c 'set_title("Tavrel - 33")' "$WLOG" || true; }
enters() { grep -cE 'wl_keyboard@[0-9]+\.enter\(' "$WLOG" || true; }

# start_wl LOG: starts the reader and waits until its main window has a title and a buffer.
start_wl() {
  local before focused
  before=$(titles)
  focused=$(enters)
  wl "$BIN" >"$1" 2>&1 &
  READER_PID=$!
  E2E_PIDS+=($READER_PID)
  for _ in $(seq 150); do
    [ "$(titles)" -gt "$before" ] && break
    running "$READER_PID" || fail "the reader ended before showing its window: $(cat "$1")"
    sleep 0.1
  done
  [ "$(titles)" -gt "$before" ] || fail "no Wayland window appeared: $(cat "$1")"
  # weston gives a new window the keyboard: wait until it has.
  for _ in $(seq 150); do [ "$(enters)" -gt "$focused" ] && break; sleep 0.1; done
  [ "$(enters)" -gt "$focused" ] || fail "the reader's window never got the keyboard"
  sleep 1  # its first frame
}
# Keys go through XTEST to weston's window, which holds the X input focus (a sent event would be
# marked synthetic, and weston takes none of those).
keys() { DISPLAY=$XDISPLAY xdotool key --delay 250 "$@"; sleep 0.7; }
# A click into the middle of the output, where the pointer already is: weston gives the window
# under it the keyboard focus.
focus_click() { DISPLAY=$XDISPLAY xdotool click 1; sleep 0.5; }
shot() {
  if [ -n "${TAVREL_ARTEFACT_DIR:-}" ]; then
    mkdir -p "$TAVREL_ARTEFACT_DIR"
    DISPLAY=$XDISPLAY import -window "$WESTON_WIN" "$TAVREL_ARTEFACT_DIR/e2e_wayland_$1.png" || true
  fi
}
quit_reader() {  # Ctrl+Q, the Exit command: the window's own close
  keys ctrl+q
  wait_exit "$READER_PID" 20
  [ "$EXIT_CODE" = 0 ] || fail "the reader did not end with 0 after Ctrl+Q (got $EXIT_CODE)"
}

# The week's article, as the X11 program computes it for the same day and zone.
new_config week "David CLM"
printf '"Top"=dword:0000012c\n"Left"=dword:ffffff9c\n"Width"=dword:00000320\n"Height"=dword:00000258\n' >>"$REG"
start_wl "$E2E_TMP/week.log"
shot start
# The app id is the desktop entry's name, as the desktop matches a window to its menu entry.
grep -q 'set_app_id("com.korvane.tavrel33")' "$WLOG" ||
  fail "the window's app id is not com.korvane.tavrel33: $(grep -o 'set_app_id([^)]*)' "$WLOG" | head -1)"
focus_click  # a click in the lower half pages on; harmless on the first page's article
quit_reader
WEEK=$(reg_dword "$REG" Lesson)
[ -n "$WEEK" ] && [ "$WEEK" -ge 1 ] && [ "$WEEK" -le 47 ] || fail "no week's article stored (Lesson '$WEEK')"
expect_eq "Flags after a start on the week's article" "$(reg_hex "$REG" Flags)" d1140040
expect_eq "Top kept as stored" "$(reg_hex "$REG" Top)" 0000012c
expect_eq "Left kept as stored" "$(reg_hex "$REG" Left)" ffffff9c
expect_eq "Width (the stored outer width, applied)" "$(reg_dword "$REG" Width)" 800
expect_eq "Height (the stored outer height, applied)" "$(reg_dword "$REG" Height)" 600
# The size was applied: the surface weston was given is the stored outer size.
grep -qE 'set_window_geometry\([0-9-]+, [0-9-]+, 800, 600\)' "$WLOG" ||
  fail "the window was not given the stored 800x600: $(grep -o 'set_window_geometry([^)]*)' "$WLOG" | tail -3)"

# Right, then a second start while the reader has the focus: it hands over (This Week) and ends 0.
start_wl "$E2E_TMP/keys.log"
focus_click
keys Right
"$BIN" >/dev/null 2>&1 </dev/null &  # the second start, through X11
SECOND=$!
wait_exit "$SECOND" 15
expect_eq "exit code of the second start" "$EXIT_CODE" 0
sleep 0.7
running "$READER_PID" || fail "the first reader ended"
shot after_second_start
quit_reader
expect_eq "Lesson after Right and the handed-over This Week" "$(reg_dword "$REG" Lesson)" "$WEEK"
expect_eq "Flags after This Week" "$(reg_hex "$REG" Flags)" d1140040

# Right alone is kept by the close.
start_wl "$E2E_TMP/right.log"
focus_click
keys Right
quit_reader
expect_eq "Lesson after Right" "$(reg_dword "$REG" Lesson)" $((WEEK % 47 + 1))
expect_eq "Flags (an article of the reader's choosing)" "$(reg_hex "$REG" Flags)" d1140044
expect_eq "Top still as stored" "$(reg_hex "$REG" Top)" 0000012c
expect_eq "Left still as stored" "$(reg_hex "$REG" Left)" ffffff9c
echo PASS
