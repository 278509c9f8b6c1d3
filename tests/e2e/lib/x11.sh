# Helpers for the end-to-end tests (sourced, not run): a private Xvfb display, a private settings
# folder, starting the reader, finding its window, closing it as a window manager would, and
# reading values back from the registry file the reader wrote.
#
# Nothing here touches the real home: HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR
# all point into one temporary folder, removed at exit.

E2E_LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_TMP=$(mktemp -d)
E2E_PIDS=()
# running PID: whether the process this shell started as PID still runs. A process that has ended
# may have had its number given to another program by now (process numbers wrap within a minute
# on a busy machine, and other tests run beside this one: their weston, their Xvfb, their
# reader), so the number counts only while it is a child of this shell.
running() { [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]; }
# Ends what the test started and is still running, and nothing of another program.
e2e_cleanup() {
  local p
  for p in "${E2E_PIDS[@]}"; do
    if running "$p"; then kill "$p" 2>/dev/null || true; fi
  done
  wait 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on a display number it finds free itself (-displayfd) and exports DISPLAY.
start_xvfb() {
  local fifo=$E2E_TMP/displayfd n
  mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 1280x900x24 -nolisten tcp 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  read -r -t 20 n <"$fifo" || fail "Xvfb did not start: $(cat "$E2E_TMP/xvfb.log")"
  export DISPLAY=:$n QT_QPA_PLATFORM=xcb
  export HOME=$E2E_TMP/home XDG_CACHE_HOME=$E2E_TMP/cache XDG_RUNTIME_DIR=$E2E_TMP/run
  mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
}

# new_config NAME FONT: a settings folder whose registry file holds only FontName; exported as
# XDG_CONFIG_HOME. The registry file's path goes to REG.
new_config() {
  local dir=$E2E_TMP/$1
  mkdir -p "$dir/Korvane"
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"FontName"="%s"\n' \
    "$2" >"$dir/Korvane/registry.reg"
  export XDG_CONFIG_HOME=$dir
  REG=$dir/Korvane/registry.reg
}

# windows_of PID TITLE-REGEX: the visible windows of process PID whose title matches, one a line
# (none: empty). xdotool ORs its conditions unless told --all: without it any window of that
# title, or any window of the process, would do, another program's as well.
windows_of() { xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null || true; }

# go_bookmark: Go > Bookmark in the reader READER_PID, as the user does it: "b" once the Go menu's
# window is on screen, then back when that window is gone (the command has run). On a busy
# machine the menu can take longer to open than any fixed pause, and a "b" before it goes to the
# main window instead.
go_bookmark() {
  local before menu="" _
  before=$(xdotool search --onlyvisible --pid "$READER_PID" 2>/dev/null | sort || true)
  xdotool key alt+g
  for _ in $(seq 100); do
    menu=$(comm -13 <(echo "$before") \
      <(xdotool search --onlyvisible --pid "$READER_PID" 2>/dev/null | sort || true) | head -1)
    [ -n "$menu" ] && break
    sleep 0.1
  done
  [ -n "$menu" ] || fail "the Go menu did not open"
  sleep 0.2
  xdotool key b
  for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$READER_PID" 2>/dev/null | grep -qx "$menu" || return 0
    sleep 0.1
  done
  fail "the Go menu did not close after b"
}

# start_reader BIN LOG: starts the reader in the background (READER_PID) and waits for its main
# window (READER_WIN).
start_reader() {
  "$1" >"$2" 2>&1 &
  READER_PID=$!
  E2E_PIDS+=($READER_PID)
  READER_WIN=""
  local _
  for _ in $(seq 150); do
    READER_WIN=$(windows_of "$READER_PID" '^Tavrel - 33$' | head -1)
    [ -n "$READER_WIN" ] && break
    running "$READER_PID" || fail "the reader ended before showing its window: $(cat "$2")"
    sleep 0.1
  done
  [ -n "$READER_WIN" ] || fail "no window appeared"
  # Give it the keyboard, as clicking into it would (there is no window manager to do it).
  # (--sync has no bound of its own: a reader that never takes the focus would hold the test.)
  timeout 10 xdotool windowfocus --sync "$READER_WIN" || fail "the window did not take the focus"
  sleep 0.5
}

# wait_exit PID SECONDS: waits for the process (a child of this shell) to end; its exit code
# goes to EXIT_CODE ("timeout" when it did not end in time).
wait_exit() {
  local _
  EXIT_CODE=timeout
  for _ in $(seq $(($2 * 10))); do
    if ! running "$1"; then
      EXIT_CODE=0
      wait "$1" || EXIT_CODE=$?
      return 0
    fi
    sleep 0.1
  done
}

close_reader() {
  python3 "$E2E_LIB/wm_close.py" "$READER_WIN" || fail "could not send the close request"
  wait_exit "$READER_PID" 15
  [ "$EXIT_CODE" = 0 ] || fail "the reader did not end with 0 after the close request (got $EXIT_CODE)"
}

# reg_dword FILE NAME: the REG_DWORD value NAME of the reader's key, in decimal; empty when absent.
reg_dword() {
  local hex
  hex=$(sed -n "s/^\"$2\"=dword:\([0-9a-fA-F]\{8\}\).*/\1/p" "$1" | head -1)
  if [ -n "$hex" ]; then echo $((16#$hex)); fi
}

# reg_hex FILE NAME: the same in hexadecimal, as stored.
reg_hex() { sed -n "s/^\"$2\"=dword:\([0-9a-fA-F]\{8\}\).*/\1/p" "$1" | head -1; }

expect_eq() {
  [ "$2" = "$3" ] || fail "$1: expected '$3', got '$2'"
  echo "ok: $1 = $2"
}

# Starts openbox on the display (OPENBOX_PID) and waits until it manages windows.
start_openbox() {
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  OPENBOX_PID=$!
  E2E_PIDS+=($OPENBOX_PID)
  local _
  for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && wmctrl -l >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
}

# start_managed_reader BIN LOG: starts the reader under the window manager and waits for the
# window it manages (READER_WIN), shown or iconic, then for the placement to settle.
start_managed_reader() {
  "$1" >"$2" 2>&1 &
  READER_PID=$!
  E2E_PIDS+=($READER_PID)
  READER_WIN=""
  local _
  for _ in $(seq 150); do
    # (wmctrl fails while the window manager has no client list yet)
    READER_WIN=$(wmctrl -lp 2>/dev/null | awk -v p="$READER_PID" '$3 == p { print $1; exit }' || true)
    [ -n "$READER_WIN" ] && break
    running "$READER_PID" || fail "the reader ended before showing its window: $(cat "$2")"
    sleep 0.1
  done
  [ -n "$READER_WIN" ] || fail "no managed window appeared"
  sleep 1
}

# outer_geometry WIN: "X Y WIDTH HEIGHT" of the window's frame, title and border included: its
# own geometry widened by the frame extents the window manager announces (none without one).
outer_geometry() {
  local x y w h l r t b
  read -r x y w h < <(xwininfo -id "$1" | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
    /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ',' ; true)
  l=${l:-0} r=${r:-0} t=${t:-0} b=${b:-0}
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# placement FILE: the stored "Top Left Width Height showCmd", in decimal.
placement() {
  echo "$(reg_dword "$1" Top) $(reg_dword "$1" Left) $(reg_dword "$1" Width) $(reg_dword "$1" Height) $(reg_dword "$1" showCmd)"
}

# set_dwords FILE NAME=HEX...: appends REG_DWORD values to the reader's key (the file's last one).
set_dwords() {
  local file=$1 kv
  shift
  for kv in "$@"; do printf '"%s"=dword:%s\n' "${kv%%=*}" "${kv#*=}" >>"$file"; done
}
