#!/usr/bin/env bash
# The program under a Hebrew locale on a private display: the menu bar's titles stand at its
# right end (at its left under English), the File menu opens in Hebrew from the right, the Choose
# Font dialog's caption is Hebrew; the toolbar keeps its images at the left. A screenshot with
# the File menu open goes to the artefacts.
#   bash tests/e2e/hebrew.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb
unset LANGUAGE LC_ALL LC_MESSAGES

# side LANG: starts the reader under LANG; SIDE: where the menu titles are in its screenshot.
side() {
  new_config "side$1" "David CLM"
  LANG=$1 start_reader "$BIN" "$E2E_TMP/$1.log"
  import -window "$READER_WIN" -depth 8 "$E2E_TMP/$1.ppm"
  SIDE=$(python3 "$E2E_LIB/menu_side.py" "$E2E_TMP/$1.ppm" 18)
}
side C.UTF-8
out=$SIDE
[ "$out" = left ] || fail "under English the menu titles are not at the left: $out"
close_reader
echo "ok: English menu titles at the left"

side he_IL.UTF-8
out=$SIDE
[ "$out" = right ] || fail "under Hebrew the menu titles are not at the right: $out"
echo "ok: Hebrew menu titles at the right"
# The toolbar's first image (Previous Article) is still at the window's left edge.
found=$(python3 "$E2E_LIB/toolbar_pixels.py" "$E2E_TMP/he_IL.UTF-8.ppm" "$SRC/src/resources/toolbar16.xpm") ||
  fail "the toolbar's images are not as drawn: $found"
echo "$found" | grep -q '^image 0 (16 px): at [0-9],' || fail "the toolbar's first image is not at the left: $found"
echo "ok: the toolbar keeps its layout"

# Ctrl+F: Choose Font, captioned in Hebrew.
xdotool key ctrl+f
dialog=""
# (xdotool's --name does not match a Hebrew title, so each of the reader's windows is named by
# getwindowname, which reads _NET_WM_NAME, and compared whole.)
for _ in $(seq 50); do
  for w in $(xdotool search --onlyvisible --pid "$READER_PID" 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null || true)" = 'בחירת גופן' ] && dialog=$w
  done
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || fail "no Choose Font dialog captioned in Hebrew"
xdotool key Escape
sleep 0.5
echo "ok: Choose Font is captioned in Hebrew"

# The File menu, opened from its title at the right end of the menu bar.
read -r W < <(xwininfo -id "$READER_WIN" | awk '/Width:/{print $2}')
xdotool mousemove --window "$READER_WIN" $((W - 20)) 9 click 1
sleep 0.7
popup=$(xdotool search --all --onlyvisible --pid "$READER_PID" --class '' 2>/dev/null | grep -vx "$((READER_WIN))" | head -1 || true)
[ -n "$popup" ] || fail "the File menu did not open"
if [ -n "${TAVREL_ARTEFACT_DIR:-}" ]; then
  mkdir -p "$TAVREL_ARTEFACT_DIR"
  eval "$(xwininfo -id "$READER_WIN" | awk '/Absolute upper-left X/{print "X="$4} /Absolute upper-left Y/{print "Y="$4} /Height:/{print "H="$2}')"
  import -window root -crop "${W}x${H}+${X}+${Y}" +repage "$TAVREL_ARTEFACT_DIR/e2e_hebrew.png" || true
fi
xdotool key Escape
sleep 0.3
close_reader
echo PASS
