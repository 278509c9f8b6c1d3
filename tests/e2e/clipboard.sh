#!/usr/bin/env bash
# Copy at the Unicode letter base under Xvfb, pasted the way programs without RTF paste it: the
# clipboard offers plain UTF-8 text (UTF8_STRING, text/plain) in reading order beside the RTF,
# and Append adds the article to both forms.
#   bash tests/e2e/clipboard.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
command -v xclip >/dev/null || { echo "skip: xclip is not installed (scripts/setup)"; exit 77; }
start_xvfb

# Article 1, chosen by the reader, at base 5D0.
new_config unicode "David CLM"
printf '"FontAsciiBase"=dword:000005d0\n"Lesson"=dword:00000001\n"Flags"=dword:d1140044\n' >>"$REG"
start_reader "$BIN" "$E2E_TMP/reader.log"

# paste TARGET: what a program asking for TARGET gets (the reader owns the clipboard meanwhile).
paste() { xclip -o -selection clipboard -t "$1" 2>/dev/null; }
copied() {  # waits until the clipboard offers UTF8_STRING
  local _
  for _ in $(seq 50); do
    paste TARGETS | grep -qx UTF8_STRING && return 0
    sleep 0.1
  done
  fail "the clipboard offers no UTF8_STRING after the copy (targets: $(paste TARGETS | tr '\n' ' '))"
}

xdotool key ctrl+c
copied
TARGETS=$(paste TARGETS)
for t in text/rtf text/plain UTF8_STRING; do
  grep -qx "$t" <<<"$TARGETS" || fail "the clipboard does not offer $t (it offers: $(tr '\n' ' ' <<<"$TARGETS"))"
done
echo "ok: the clipboard offers text/rtf, text/plain and UTF8_STRING"
RTF=$(paste text/rtf)
[ "${RTF:0:6}" = '{\rtf1' ] || fail "text/rtf is no RTF document: ${RTF:0:40}"
echo "ok: text/rtf is an RTF document"

paste UTF8_STRING >"$E2E_TMP/one.txt"
iconv -f UTF-8 -t UTF-8 "$E2E_TMP/one.txt" >/dev/null || fail "the pasted text is not UTF-8"
# Reading order: the title and the subtitle (links come out as dashes) as the source writes them, each on its own line.
TITLE=$(sed -n "s/^@title //p" "$SRC/volume/01.txt" | head -1)
SUBTITLE=$(sed -n 's/^@subtitle //p' "$SRC/volume/01.txt")
tr -d '\r' <"$E2E_TMP/one.txt" | grep -qxF "$TITLE" || fail "the title '$TITLE' is not a line of the paste: $(head -c 300 "$E2E_TMP/one.txt")"
tr -d '\r' <"$E2E_TMP/one.txt" | grep -qxF "$SUBTITLE" || fail "the subtitle '$SUBTITLE' is not a line of the paste"
# A paragraph of the source, whole, in the order it is read.
PARAGRAPH=$(grep -m1 '^הכרך הזה' "$SRC/volume/01.txt")
tr -d '\r' <"$E2E_TMP/one.txt" | grep -qF "$PARAGRAPH" || fail "the first paragraph is not in the paste as the source reads"
LETTERS=$(python3 -c 'import sys; print(sum("\u05d0" <= c <= "\u05ea" for c in open(sys.argv[1], encoding="utf-8").read()))' "$E2E_TMP/one.txt")
[ "$LETTERS" -gt 300 ] || fail "only $LETTERS Hebrew letters pasted"
expect_eq "text/plain is the same text" "$(paste text/plain | md5sum)" "$(md5sum <"$E2E_TMP/one.txt")"
echo "ok: the paste reads '$TITLE' and holds $LETTERS Hebrew letters (U+05D0 ... U+05EA)"

# Append: the plain text holds the article twice, the RTF one document with a separator.
xdotool key ctrl+e
for _ in $(seq 50); do
  [ "$(paste UTF8_STRING | wc -c)" -gt "$(wc -c <"$E2E_TMP/one.txt")" ] && break
  sleep 0.1
done
paste UTF8_STRING >"$E2E_TMP/two.txt"
expect_eq "the appended plain text" "$(md5sum <"$E2E_TMP/two.txt")" "$( (cat "$E2E_TMP/one.txt" "$E2E_TMP/one.txt") | md5sum)"
RTF=$(paste text/rtf)
[ "$(grep -o '\\rtf1' <<<"$RTF" | wc -l)" -eq 1 ] || fail "the appended RTF is not one document"
grep -qF '*  *  *  *  *' <<<"$RTF" || fail "the appended RTF has no separator"
echo "ok: Append adds the article to the plain text and to the RTF document"

close_reader
