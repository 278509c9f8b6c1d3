#!/usr/bin/env bash
# The stored window placement under a window manager (openbox, driven with wmctrl and xdotool):
# closes in the normal, maximised and minimised states leave Top, Left, Width and Height as they
# were, and a restore from either state brings back the stored outer rectangle. Then, without a
# window manager, stored placements that no screen can hold are fitted to the screen, and the
# fitted values are what is written back.
#   bash tests/e2e/placement.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb

# A stored size far beyond the screen once made the reader ask for an image of many gigabytes:
# cap what a failing run can take instead of letting it take the machine.
READER=$E2E_TMP/reader
printf '#!/usr/bin/env bash\nulimit -v 4000000\nexec %q\n' "$BIN" >"$READER"
chmod +x "$READER"

start_openbox
new_config wm "David CLM"
set_dwords "$REG" Top=00000064 Left=000000c8 Width=00000258 Height=000001f4 showCmd=00000001
STORED="100 200 600 500"

# 1. A plain start and close: the window stands at the stored outer rectangle and keeps it.
start_managed_reader "$READER" "$E2E_TMP/plain.log"
expect_eq "outer rectangle at a plain start" "$(outer_geometry "$READER_WIN")" "200 100 600 500"
close_reader
expect_eq "placement after a plain close" "$(placement "$REG")" "$STORED 1"

# 2. Maximised by the window manager, then four starts maximised: five maximised closes.
start_managed_reader "$READER" "$E2E_TMP/max1.log"
wmctrl -i -r "$READER_WIN" -b add,maximized_vert,maximized_horz
sleep 1
close_reader
expect_eq "placement after maximised close 1" "$(placement "$REG")" "$STORED 3"
for run in 2 3 4 5; do
  start_managed_reader "$READER" "$E2E_TMP/max$run.log"
  close_reader
  expect_eq "placement after maximised close $run" "$(placement "$REG")" "$STORED 3"
done

# 3. Started maximised, restored: the stored outer rectangle, not one frame larger. Then
#    minimised by the window manager, and four starts minimised: five minimised closes.
start_managed_reader "$READER" "$E2E_TMP/restore.log"
wmctrl -i -r "$READER_WIN" -b remove,maximized_vert,maximized_horz
sleep 1
expect_eq "outer rectangle restored from maximised" "$(outer_geometry "$READER_WIN")" "200 100 600 500"
xdotool windowminimize "$READER_WIN"
sleep 1
close_reader
expect_eq "placement after minimised close 1" "$(placement "$REG")" "$STORED 2"
for run in 2 3 4 5; do
  start_managed_reader "$READER" "$E2E_TMP/min$run.log"
  close_reader
  expect_eq "placement after minimised close $run" "$(placement "$REG")" "$STORED 2"
done

# 4. Started minimised, restored: the stored outer rectangle again.
start_managed_reader "$READER" "$E2E_TMP/unmin.log"
wmctrl -i -a "$READER_WIN"
sleep 1
expect_eq "outer rectangle restored from minimised" "$(outer_geometry "$READER_WIN")" "200 100 600 500"
close_reader
expect_eq "placement after a restore from minimised" "$(placement "$REG")" "$STORED 1"
kill "$OPENBOX_PID"  # the next cases run without a window manager

# 5. Without a window manager, on the 1280 x 900 screen: each stored placement is fitted to the
#    screen, whole and no larger than it, and comes back as fitted. A stored hidden state shows
#    the window. Columns: stored Top Left Width Height showCmd (hex); expected geometry; expected
#    values written back (Top Left Width Height showCmd).
sleep 0.5
wmctrl -m >/dev/null 2>&1 && fail "openbox still running"
while read -r name top left width height show geometry written; do
  new_config "fit-$name" "David CLM"
  set_dwords "$REG" Top="$top" Left="$left" Width="$width" Height="$height" showCmd="$show"
  start_reader "$READER" "$E2E_TMP/fit-$name.log"
  expect_eq "$name: geometry" "$(outer_geometry "$READER_WIN")" "${geometry//,/ }"
  [ "$(xwininfo -id "$READER_WIN" | awk '/Map State:/{print $3}')" = IsViewable ] || fail "$name: not shown"
  close_reader
  expect_eq "$name: written back" "$(placement "$REG")" "${written//,/ }"
done <<'EOF'
huge          00000000 00000000 7fffffff 7fffffff 00000001 0,0,1280,900      0,0,1280,900,1
large         00000000 00000000 00007fff 00007fff 00000001 0,0,1280,900      0,0,1280,900,1
right-of-it   00000064 00000a00 00000258 000001f4 00000001 680,100,600,500   100,680,600,500,1
far-positive  000186a0 000186a0 00000258 000001f4 00000001 680,400,600,500   400,680,600,500,1
far-negative  fffe7960 fffe7960 00000258 000001f4 00000001 0,0,600,500       0,0,600,500,1
hidden        00000064 000000c8 00000258 000001f4 00000000 200,100,600,500   100,200,600,500,1
EOF
echo "PASS"
