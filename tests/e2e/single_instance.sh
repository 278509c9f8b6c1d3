#!/usr/bin/env bash
# One reader per user, with real starts under Xvfb: many starts at the same moment give exactly
# one window and every other start exits 0; a bookmark added in that window survives its close;
# without XDG_RUNTIME_DIR the channel lives in a private folder the reader makes, and a folder it
# cannot trust makes it run alone and say so.
#   bash tests/e2e/single_instance.sh PATH-TO-tavrel-33
set -euo pipefail
BIN=$(readlink -f "$1")
SRC=$(cd "$(dirname "$0")/../.." && pwd)
source "$SRC/tests/e2e/lib/x11.sh"
start_xvfb
STARTS=${TAVREL_E2E_STARTS:-10}

# all_windows: the reader main windows on the display, one id a line.
all_windows() { xdotool search --onlyvisible --name '^Tavrel - 33$' 2>/dev/null || true; }

# simultaneous_starts N TAG: N starts released at the same moment; their pids go to PIDS.
simultaneous_starts() {
  local gate=$E2E_TMP/gate.$2 i
  mkfifo "$gate"
  PIDS=()
  for i in $(seq "$1"); do
    # Each waits on the gate, so that all exec at once when it opens.
    (read -r _ <"$gate"; exec "$BIN") >"$E2E_TMP/$2.$i.log" 2>&1 &
    PIDS+=($!)
    E2E_PIDS+=($!)
  done
  sleep 0.3
  printf '%*s' "$1" '' | tr ' ' '\n' >"$gate"
}

# 1. Starts at the same moment: one window, the others end with 0.
for round in 1 2 3; do
  new_config race$round "David CLM"
  simultaneous_starts "$STARTS" race$round
  RUNNING=""
  ENDED=0
  # Up to a minute: ten Qt programs starting at once on a loaded machine take their time, and the
  # loop ends as soon as all but one have handed over.
  for _ in $(seq 600); do
    ENDED=0
    RUNNING=""
    for p in "${PIDS[@]}"; do
      if running "$p"; then RUNNING="$RUNNING $p"; else ENDED=$((ENDED + 1)); fi
    done
    [ "$ENDED" -ge $((STARTS - 1)) ] && [ "$(all_windows | wc -l)" -ge 1 ] && break
    sleep 0.1
  done
  sleep 1
  expect_eq "round $round: windows after $STARTS starts at once" "$(all_windows | wc -l)" 1
  for p in "${PIDS[@]}"; do
    if ! running "$p"; then
      wait "$p" && code=0 || code=$?
      [ "$code" = 0 ] || fail "round $round: a second start ended with $code: $(cat "$E2E_TMP"/race$round.*.log)"
    fi
  done
  set -- $RUNNING
  [ "$#" = 1 ] || fail "round $round: $# readers still run ($RUNNING)"
  READER_PID=$1
  READER_WIN=$(all_windows | head -1)
  if [ "$round" = 1 ]; then
    # The one reader keeps what is done in it: a bookmark, then its close.
    xdotool windowfocus --sync "$READER_WIN"
    sleep 0.3
    go_bookmark
  fi
  close_reader
  if [ "$round" = 1 ]; then
    grep -q '^"Bookmarks"=hex:[0-9a-f][0-9a-f],00,00,00' "$REG" || fail "the bookmark was lost: $(grep Bookmarks "$REG" || true)"
    echo "ok: the bookmark survived"
  fi
done

# 2. Without XDG_RUNTIME_DIR: a private folder under TMPDIR, made 0700; the hand-over works there.
unset XDG_RUNTIME_DIR
export TMPDIR=$E2E_TMP/tmp
mkdir -p "$TMPDIR"
chmod 1777 "$TMPDIR"
PRIVATE=$TMPDIR/tavrel-33-$(id -u)
new_config private "David CLM"
start_reader "$BIN" "$E2E_TMP/private.log"
expect_eq "mode of the private folder" "$(stat -c %a "$PRIVATE")" 700
[ -S "$PRIVATE/tavrel-33-$(id -u)" ] || fail "no socket in the private folder"
"$BIN" >"$E2E_TMP/private2.log" 2>&1 &
SECOND=$!
wait_exit "$SECOND" 15
expect_eq "exit code of the second start" "$EXIT_CODE" 0
expect_eq "windows after the second start" "$(all_windows | wc -l)" 1
close_reader

# 3. A folder the reader cannot trust: open to others, a link, or (where the test may make one)
#    another user's. The reader runs alone, says so, and still keeps its settings.
untrusted() {
  local tag=$1
  new_config "$tag" "David CLM"
  start_reader "$BIN" "$E2E_TMP/$tag.log"
  grep -q "running without handing over" "$E2E_TMP/$tag.log" ||
    fail "$tag: no word on stderr: $(cat "$E2E_TMP/$tag.log")"
  xdotool key Right
  sleep 0.3
  close_reader
  [ -n "$(reg_dword "$REG" Lesson)" ] || fail "$tag: the settings were not written"
  echo "ok: $tag: ran alone and said so"
}
rm -rf "$PRIVATE"
mkdir -m 755 "$PRIVATE"
untrusted open_folder
expect_eq "the open folder is left as it was" "$(stat -c %a "$PRIVATE")" 755
rm -rf "$PRIVATE"
mkdir -m 700 "$E2E_TMP/elsewhere"
ln -s "$E2E_TMP/elsewhere" "$PRIVATE"
untrusted linked_folder
[ -z "$(ls -A "$E2E_TMP/elsewhere")" ] || fail "the reader wrote through the link"
rm -f "$PRIVATE"
if [ "$(id -u)" = 0 ]; then
  # Another user made the folder first, 0700, and answers in it as a running reader would.
  mkdir -m 700 "$PRIVATE"
  chown 65534:65534 "$PRIVATE"
  untrusted other_users_folder
fi
echo "PASS"
