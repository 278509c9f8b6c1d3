#!/usr/bin/env bash
# One failed allocation in the real program, at start and at exit, through the allocation-failure
# preload (tests/preload/fail_alloc.cpp): whatever fails, no stored value changes (the session
# changed none by hand: the place, the article, the font, the bookmarks, the flags, the history
# and the pattern), the process never ends in std::terminate or abort, and it never hangs. At
# start every one of the first 300 allocations fails in turn, then points further on.
#
# A failure inside a library that does not check its allocations (fontconfig, D-Bus, xcb) may
# still crash there; such a crash is reported, and fails the test only when the faulting frame is
# the reader's own code; Qt's exit(1) on a broken display connection is reported too.
#
# Nothing here waits without a bound: each tool that talks to the display runs under a timeout,
# and a reader still running after its wait is given more time only while it makes progress (its
# processor time grows, as on a busy machine). One that is blocked is a hang: its point and the
# stacks of all its threads go to the log, it is ended, and the test fails.
#   bash tests/e2e/alloc_failure.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
if [ -z "${TAVREL_FAIL_ALLOC_LIB:-}" ] || [ ! -f "$TAVREL_FAIL_ALLOC_LIB" ]; then
  echo "SKIP: no allocation-failure preload in this build (TAVREL_FAIL_ALLOC_LIB)"
  exit 77
fi
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb
START_POINTS=${TAVREL_E2E_START_POINTS:-"$(seq 1 300) 500 800 1300 2000 3000 5000 8000 13000 20000"}
# The exit (the close, the settings written, the toolkit's teardown) makes about 275 allocations:
# the later points fall among the teardown's, where a failure inside xcb breaks the display
# connection.
EXIT_POINTS=${TAVREL_E2E_EXIT_POINTS:-"1 2 3 5 8 13 20 30 50 80 130 170 200 220 240 255 270"}
# The stored values, as lines of the file; each must still be there, unchanged, after every run.
STORED_VALUES='"Lesson"=dword:00000005
"LastPosition"=dword:00000009
"Flags"=dword:d1140044
"Bookmarks"=hex:05,00,07,00,00,00
"FontSize"=dword:0000000e
"FontAsciiBase"=dword:000005d0
"PreviousLesson"=dword:00000003
"PreviousPosition"=dword:00000004
"SearchString"=hex:61,62,00'
LIBRARY_CRASHES=0

stored_config() {
  new_config "$1" "David CLM"
  printf '%s\n' "$STORED_VALUES" >>"$REG"
}

# main_window_of PID: the reader's main window once it is on screen (a notice titled as the main
# window is a dialog), or nothing.
main_window_of() {
  local w
  for w in $(windows_of "$1" '^Tavrel - 33$'); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_DIALOG' ||
      { echo "$w"; return 0; }
  done
  return 0
}

# Dismisses the reader's message boxes (the out-of-memory notice) while PID runs, for SECONDS.
wait_dismissing() {
  local pid=$1 _ w
  for _ in $(seq $(($2 * 5))); do
    running "$pid" || return 0
    # (A key sent to the box's window is refused by the X server; the box is given the focus and
    # the key goes to it from there. --sync waits for the focus without a bound of its own.)
    for w in $(windows_of "$pid" '^Error$'); do
      { timeout 5 xdotool windowfocus --sync "$w" && timeout 5 xdotool key Return; } 2>/dev/null || true
    done
    sleep 0.2
  done
}

# close_window WIN: the window manager's close request, bounded.
close_window() { timeout 10 python3 "$E2E_LIB/wm_close.py" "$1" 2>/dev/null || true; }

# cpu_ticks PID: the processor time the process has used so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# ensure_ended TAG PID: a reader still running after its wait gets more time while it makes
# progress (up to a minute); one that is blocked is reported with its stacks and fails the test.
ensure_ended() {
  local tag=$1 pid=$2 before _
  for _ in $(seq 12); do
    running "$pid" || return 0
    before=$(cpu_ticks "$pid")
    wait_dismissing "$pid" 5
    running "$pid" || return 0
    [ "$(cpu_ticks "$pid")" != "$before" ] || break
  done
  echo "HANG: $tag: the reader is still running; the stacks of its threads:" >&2
  timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' >&2 || true
  kill -KILL "$pid" 2>/dev/null || true
  fail "$tag: the reader hangs after the failed allocation: $(cat "$3")"
}

# check_values TAG: every stored value is still in the file, unchanged.
check_values() {
  local line
  while IFS= read -r line; do
    grep -qxF "$line" "$REG" || fail "$1: $line was rewritten: $(grep "^${line%%=*}=" "$REG" || echo gone)"
  done < <(printf '%s\n' "$STORED_VALUES" '"FontName"="David CLM"')
  echo "ok: $1: every stored value as it was"
}

# check TAG LOG: the outcome of one run (its exit code in RC).
check() {
  local tag=$1 log=$2
  grep -q "terminate called" "$log" && fail "$tag: std::terminate: $(cat "$log")"
  if [ "$RC" = 134 ]; then
    # An abort is ours unless the first frame past the C library's is a library's: libX11, for
    # one, asserts on a failed allocation while Qt closes the display after the settings are saved.
    local caller
    caller=$(sed -n '/libc\.so\.6(abort/,$p' "$log" | grep -v 'libc\.so\.6' | head -1)
    case "$caller" in
      "" | *tavrel-33*) fail "$tag: abort: $(cat "$log")" ;;
    esac
  fi
  check_values "$tag"
  if [ "$RC" -ge 128 ]; then
    # The preload printed the stack of the crash: the frame after the signal handler's.
    local top
    top=$(grep -A1 'libc.so.6(+0x' "$log" | sed -n 2p)
    case "$top" in
      *tavrel-33*) fail "$tag: crashed (status $RC) in the reader's own code: $(cat "$log")" ;;
    esac
    echo "note: $tag: crashed (status $RC) inside a library: $top"
    grep -A14 'libc.so.6(+0x' "$log" | sed -n '2,15s/^/    /p'
    LIBRARY_CRASHES=$((LIBRARY_CRASHES + 1))
  elif [ "$RC" != 0 ]; then
    # Qt ends the process with exit(1) when its display connection fails, as xcb reports a failed
    # allocation.
    grep -q "The X11 connection broke" "$log" || fail "$tag: ended with $RC: $(cat "$log")"
    echo "note: $tag: Qt lost its display connection and ended with $RC"
  fi
}

# At start: counting begins once the application object is made (a failure inside Qt's own
# connection to the display is Qt's to handle, before anything of the reader exists).
for n in $START_POINTS; do
  stored_config "start$n"
  log=$E2E_TMP/start$n.log
  # In a subshell of its own, so that a crash is not reported by this shell as well.
  (TAVREL_FAIL_ALLOC_ARM=app TAVREL_FAIL_ALLOC=$n LD_PRELOAD=$TAVREL_FAIL_ALLOC_LIB exec "$BIN") >"$log" 2>&1 &
  pid=$!
  E2E_PIDS+=($pid)
  win=""
  for _ in $(seq 30); do
    win=$(main_window_of "$pid")
    [ -n "$win" ] && break
    running "$pid" || break
    wait_dismissing "$pid" 1
  done
  if [ -n "$win" ]; then
    close_window "$win"
    wait_dismissing "$pid" 5
    # (As at exit: a request read by a connection the failure broke is lost; the user closes
    # again.)
    if running "$pid"; then close_window "$win"; fi
  fi
  wait_dismissing "$pid" 15
  ensure_ended "start $n" "$pid" "$log"
  RC=0
  wait "$pid" || RC=$?
  grep -q "fail_alloc: failed" "$log" || echo "note: start $n: the run made fewer allocations"
  check "start $n" "$log"
done

# At exit: armed by SIGUSR1 once the window is up, then the window's close.
for n in $EXIT_POINTS; do
  stored_config "exit$n"
  log=$E2E_TMP/exit$n.log
  TAVREL_FAIL_ALLOC_ARM=usr1 TAVREL_FAIL_ALLOC=$n LD_PRELOAD=$TAVREL_FAIL_ALLOC_LIB \
    start_reader "$BIN" "$log"
  kill -USR1 "$READER_PID"
  sleep 0.2
  close_window "$READER_WIN"
  wait_dismissing "$READER_PID" 5
  if running "$READER_PID"; then
    # The failed allocation may be the toolkit's, reading the close request itself: the request
    # is lost, and the user closes again.
    close_window "$READER_WIN"
    wait_dismissing "$READER_PID" 15
  fi
  ensure_ended "exit $n" "$READER_PID" "$log"
  RC=0
  wait "$READER_PID" || RC=$?
  grep -q "fail_alloc: failed" "$log" || echo "note: exit $n: the exit made fewer allocations"
  check "exit $n" "$log"
done
echo "library crashes: $LIBRARY_CRASHES"
echo "PASS"
