#!/usr/bin/env bash
# Selecting, copying and noting a passage in the program itself under Xvfb: a drag copies exactly
# the passage; a note added with Ctrl+M is in the database the moment OK is pressed (the reader
# is killed right after) and is drawn again after a restart; Notes... exports the notes as JSON
# and imports a file, skipping what is already there and refusing a bad file unchanged. sqlite3
# reads the database.
#   bash tests/e2e/notes.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
command -v xclip >/dev/null && command -v sqlite3 >/dev/null || { echo "xclip or sqlite3 missing"; exit 77; }
start_xvfb
export XDG_DATA_HOME=$E2E_TMP/data
DB=$XDG_DATA_HOME/Korvane/tavrel-33/notes.sqlite

new_config notes "David CLM"
# Article 5, chosen by the reader; the 8-bit letter base, so that a copy is plain Unicode text.
printf '"Lesson"=dword:00000005\n"Flags"=dword:d1140044\n"FontAsciiBase"=dword:000000e0\n' >>"$REG"

keys() { xdotool key --delay 150 "$@"; sleep 0.6; }
clip() { xclip -o -selection clipboard 2>/dev/null || true; }
wait_name() {  # wait_name TITLE: a visible window of that title appears
  local _
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "no window '$1' appeared"
}
# Without a window manager nothing gives the keyboard back when a dialog closes: do it.
focus_name() {
  local w
  w=$(xdotool search --onlyvisible --name "^$1\$" | tail -1)
  [ -n "$w" ] || fail "no window '$1' to focus"
  xdotool windowfocus --sync "$w"
  sleep 0.3
}
# A drag inside the reader's window, from (x1, y) to (x2, y), in steps as a hand moves.
drag() {
  xdotool mousemove --window "$READER_WIN" "$1" "$3" mousedown 1
  local x
  for x in $(seq "$1" 8 "$2"); do xdotool mousemove --window "$READER_WIN" "$x" "$3"; done
  xdotool mousemove --window "$READER_WIN" "$2" "$3" mouseup 1
  sleep 0.4
}

start_reader "$BIN" "$E2E_TMP/first.log"
read -r W H < <(xwininfo -id "$READER_WIN" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
Y=$((H * 45 / 100))
X1=$((W * 30 / 100))
X2=$((W * 60 / 100))

# 1. Drag and copy: the clipboard holds the passage, a part of one line of the whole article.
drag "$X1" "$X2" "$Y"
keys ctrl+c
clip >"$E2E_TMP/passage.txt"
keys Escape ctrl+c
clip >"$E2E_TMP/whole.txt"
python3 - "$E2E_TMP/passage.txt" "$E2E_TMP/whole.txt" <<'EOF' || fail "the copied passage is not a part of the article"
import sys
passage = open(sys.argv[1], encoding="utf-8").read()
whole = open(sys.argv[2], encoding="utf-8").read()
assert passage.strip(), "nothing was copied"
assert "\n" not in passage and "\r" not in passage, repr(passage)
assert len(passage) < len(whole) // 4, (len(passage), len(whole))
assert passage in whole, repr(passage)
print(f"ok: the clipboard holds a passage of {len(passage)} characters")
EOF

# 2. The same passage noted, the reader killed right after OK: the note is in the database.
drag "$X1" "$X2" "$Y"
keys ctrl+m
wait_name "Add Note"
xdotool type --delay 40 "first e2e note"
keys ctrl+Return
kill -9 "$READER_PID"
wait "$READER_PID" 2>/dev/null || true
[ -f "$DB" ] || fail "no notes database at $DB"
expect_eq "notes after a SIGKILL right after OK" "$(sqlite3 "$DB" 'SELECT count(*) FROM notes')" 1
expect_eq "the note's text" "$(sqlite3 "$DB" 'SELECT body FROM notes')" "first e2e note"
expect_eq "the note's article" "$(sqlite3 "$DB" 'SELECT article FROM notes')" 5
expect_eq "schema version" "$(sqlite3 "$DB" 'PRAGMA user_version')" 1
expect_eq "journal mode" "$(sqlite3 "$DB" 'PRAGMA journal_mode')" wal
# The stored passage is the copied one in reading order: the 8-bit letters as Unicode, turned.
sqlite3 "$DB" 'SELECT passage FROM notes' >"$E2E_TMP/stored.txt"
python3 - "$E2E_TMP/passage.txt" "$E2E_TMP/stored.txt" <<'EOF' || fail "the note keeps another passage"
import sys
copied = open(sys.argv[1], encoding="utf-8").read()
stored = open(sys.argv[2], encoding="utf-8").read().rstrip("\n")
mirror = {"(": ")", ")": "(", "[": "]", "]": "[", "{": "}", "}": "{"}
unicode = "".join(chr(0x5D0 + ord(c) - 0xE0) if 0xE0 <= ord(c) <= 0xFA else mirror.get(c, c)
                  for c in copied)
assert stored == unicode[::-1], (stored, unicode[::-1])
print("ok: the note keeps the copied passage")
EOF

# 3. A restart shows the note again: its mark (orange) stands beside the passage.
start_reader "$BIN" "$E2E_TMP/second.log"
sleep 0.5
import -window "$READER_WIN" -depth 8 "$E2E_TMP/shot.ppm"
python3 - "$E2E_TMP/shot.ppm" <<'EOF' || fail "no note mark after the restart"
import sys
data = open(sys.argv[1], "rb").read()
# Binary PPM, 8 bits: "P6", width and height, maxval, one byte of white space, then RGB bytes.
header = data.split(b"\n", 3)
w, h = map(int, header[1].split())
assert header[2] == b"255", header[2]
pixels = header[3]
marks = sum(1 for i in range(0, w * h * 3, 3) if pixels[i:i + 3] == bytes((230, 140, 0)))
assert marks >= 9, marks
print(f"ok: the note's mark is drawn after the restart ({marks} pixels)")
EOF

# 4. Notes...: export as JSON through the file dialog.
keys alt+n n
wait_name Notes
keys alt+j
wait_name "Export Notes as JSON"
keys ctrl+a
xdotool type --delay 20 "$E2E_TMP/exported.json"
keys Return
sleep 0.5
[ -f "$E2E_TMP/exported.json" ] || fail "no exported file"
python3 - "$E2E_TMP/exported.json" "$E2E_TMP" <<'EOF' || fail "the exported JSON is not the notes"
import json, sys
data = json.load(open(sys.argv[1], encoding="utf-8"))
assert data["format"] == "tavrel-33 notes" and data["version"] == 1
notes = data["notes"]
assert len(notes) == 1 and notes[0]["note"] == "first e2e note", notes
# A second file: the same note and one more, as another machine would have them.
other = dict(notes[0], note="from the other machine", created=notes[0]["created"] + 60)
json.dump(dict(data, notes=[notes[0], other]), open(sys.argv[2] + "/other.json", "w"))
open(sys.argv[2] + "/bad.json", "w").write('{"format": "tavrel-33 notes", "version": 1, "notes": [{"article": 99}]}')
print("ok: the export holds the note")
EOF

# 5. Import: the other machine's file adds one note and skips the one already there.
import_file() {
  focus_name Notes
  keys alt+i
  wait_name "Import Notes"
  keys ctrl+a
  xdotool type --delay 20 "$1"
  keys Return
  sleep 0.5
  focus_name Notes  # the message that tells how it went (over the list, of the same caption)
  keys Return
}
import_file "$E2E_TMP/other.json"
expect_eq "notes after importing the other machine's file" "$(sqlite3 "$DB" 'SELECT count(*) FROM notes')" 2
import_file "$E2E_TMP/bad.json"
expect_eq "notes after a refused file" "$(sqlite3 "$DB" 'SELECT count(*) FROM notes')" 2
import_file "$E2E_TMP/other.json"
expect_eq "notes after importing the same file again" "$(sqlite3 "$DB" 'SELECT count(*) FROM notes')" 2
focus_name Notes
keys Escape
close_reader
expect_eq "notes kept at exit" "$(sqlite3 "$DB" "SELECT group_concat(body, '|') FROM (SELECT body FROM notes ORDER BY id)")" \
  "first e2e note|from the other machine"
echo PASS
