#!/usr/bin/env bash
# The first window at every scale factor, under a window manager (openbox) on the 1280 x 900
# screen: with no stored size the main window fits the screen, frame and title bar included, and
# the dialogs centred on it (About, Choose Font) are on the screen too. At a factor of 2 the first
# window was once 1520 x 1120 pixels.
#   bash tests/e2e/scale.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb
start_openbox

# on_screen WHAT WIN: the window's outer rectangle lies within the 1280 x 900 screen.
on_screen() {
  local x y w h
  read -r x y w h < <(outer_geometry "$2")
  if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ $((x + w)) -gt 1280 ] || [ $((y + h)) -gt 900 ]; then
    fail "$1: $w x $h at ($x, $y) runs off the 1280 x 900 screen"
  fi
  echo "ok: $1: $w x $h at ($x, $y)"
}

# dialog_on_screen WHAT KEYS TITLE: opens the dialog with KEYS (a window other than the main
# one, whose title About shares), checks it, closes it as the window manager would.
dialog_on_screen() {
  local win="" _
  xdotool windowactivate --sync "$READER_WIN" 2>/dev/null || true
  xdotool key "$2"
  for _ in $(seq 50); do
    win=$(xdotool search --all --onlyvisible --pid "$READER_PID" --name "$3" 2>/dev/null |
      grep -vx "$((READER_WIN))" | head -1 || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  [ -n "$win" ] || fail "$1: the dialog did not open"
  sleep 0.5
  on_screen "$1" "$win"
  python3 "$E2E_LIB/wm_close.py" "$win"
  sleep 0.5
}

for scale in 1 1.25 1.5 2 3; do
  new_config "scale$scale" "David CLM"
  QT_SCALE_FACTOR=$scale start_managed_reader "$BIN" "$E2E_TMP/scale$scale.log"
  on_screen "main window at $scale" "$READER_WIN"
  dialog_on_screen "About at $scale" F1 '^Tavrel - 33$'
  dialog_on_screen "Choose Font at $scale" ctrl+f '^Choose Font$'
  close_reader
done
echo "PASS"
