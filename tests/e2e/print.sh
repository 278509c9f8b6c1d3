#!/usr/bin/env bash
# The Print command of the program itself under Xvfb: Ctrl+P opens the page-setup dialog, a PDF
# file name typed into it and Enter print the article; the PDF has pages and the margins are
# stored. Qt Print Support is mapped only from the first print on.
#   bash tests/e2e/print.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb

new_config print "David CLM"
start_reader "$BIN" "$E2E_TMP/print.log"
grep -q libQt6PrintSupport "/proc/$READER_PID/maps" && fail "Qt Print Support loaded before printing"
xdotool key ctrl+p
sleep 1.5
if [ -n "${TAVREL_ARTEFACT_DIR:-}" ]; then
  mkdir -p "$TAVREL_ARTEFACT_DIR"
  import -window root "$TAVREL_ARTEFACT_DIR/e2e_page_setup.png" || true
fi
# The last destination is "Print to PDF file" (Alt+P, End); Alt+F: its file name.
xdotool key --delay 100 alt+p End alt+f ctrl+a
xdotool type --delay 10 "$E2E_TMP/article.pdf"
xdotool key Return
for _ in $(seq 50); do [ -s "$E2E_TMP/article.pdf" ] && break; sleep 0.2; done
sleep 0.5
[ -s "$E2E_TMP/article.pdf" ] || fail "no PDF written"
PAGES=$(pdfinfo "$E2E_TMP/article.pdf" | awk '/^Pages:/{print $2}')
[ "${PAGES:-0}" -ge 1 ] || fail "the PDF has no pages"
grep -q libQt6PrintSupport "/proc/$READER_PID/maps" || fail "printed without Qt Print Support mapped"
echo "ok: $PAGES pages"
# The text layer: the mark, the footer and the page number read back as text.
TEXT=$(pdftotext -f 1 -l 1 "$E2E_TMP/article.pdf" - | LC_ALL=C sed 's/\xe2\x80[\xaa-\xae]//g')
grep -qx 'בס"ד' <<<"$TEXT" || fail "no header mark in the text layer: $(head -3 <<<"$TEXT")"
grep -q 'www.korvane.example -- Tavrel - 33' <<<"$TEXT" || fail "no footer in the text layer"
grep -qx 'Page 1' <<<"$TEXT" || fail "no page number in the text layer"
LC_ALL=C grep -q $'\xd7[\x90-\xaa]\xd7[\x90-\xaa] \xd7[\x90-\xaa]' <<<"$TEXT" || fail "no Hebrew words in the text layer"
expect_eq PrintTop "$(reg_dword "$REG" PrintTop)" 1000
expect_eq PrintRight "$(reg_dword "$REG" PrintRight)" 1000
grep -q '^"DevMode"=hex:54,56,50,53' "$REG" || fail "no set-up block stored"
close_reader
echo "PASS"
