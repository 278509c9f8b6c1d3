#!/usr/bin/env bash
# The toolbar at the device pixel ratios 1, 1.25, 1.5 and 2 on a private display: each of its
# seven images is on the screen pixel for pixel as scripts/draw-artwork drew it for that ratio
# (16, 20, 24 and 32 pixels), not a resampled or pixel-doubled 16-pixel image.
#   bash tests/e2e/toolbar_scale.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb

for case in 1:16 1.25:20 1.5:24 2:32; do
  scale=${case%%:*} size=${case##*:}
  new_config "scale$scale" "David CLM"
  QT_SCALE_FACTOR=$scale start_reader "$BIN" "$E2E_TMP/scale$scale.log"
  # Off the toolbar, so that no button is drawn raised under the pointer.
  xdotool mousemove 1270 890
  sleep 0.5
  shot=$E2E_TMP/toolbar$scale.ppm
  import -window "$READER_WIN" -depth 8 "$shot"
  if [ -n "${TAVREL_ARTEFACT_DIR:-}" ]; then
    mkdir -p "$TAVREL_ARTEFACT_DIR"
    convert "$shot" "$TAVREL_ARTEFACT_DIR/e2e_toolbar_$scale.png" || true
  fi
  python3 "$E2E_LIB/toolbar_pixels.py" "$shot" "$SRC/src/resources/toolbar$size.xpm" ||
    fail "at $scale the toolbar does not show the images drawn at $size pixels"
  echo "ok: at $scale the toolbar shows the $size-pixel images as drawn"
  close_reader
done
echo PASS
