#!/usr/bin/env bash
# Start-up time, process level, against the size of the settings file: from exec to the first
# painted frame of the reader, with a settings file that holds only the reader's own key (the
# baseline) and with the same file plus FOREIGN values of another program's key (about 44 bytes
# each, as a registry export writes them). Median of RUNS runs each on a private Xvfb display.
#   bench/settings_startup.sh [BUILD_DIR [RUNS [FOREIGN]]]   (build/default, 11 runs, 100000)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(readlink -f "${1:-$ROOT/build/default}")
RUNS=${2:-11}
FOREIGN=${3:-100000}
READER=$BUILD/tavrel-33
[ -x "$READER" ] || { echo "missing $READER (build the tavrel-33 target)"; exit 1; }

TMP=$(mktemp -d)
XVFB=""
trap 'kill $XVFB 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$TMP"' EXIT
mkfifo "$TMP/displayfd"
Xvfb -displayfd 3 -noreset -screen 0 1280x900x24 -nolisten tcp 3>"$TMP/displayfd" >"$TMP/xvfb.log" 2>&1 &
XVFB=$!
read -r -t 20 N <"$TMP/displayfd" || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$N QT_QPA_PLATFORM=xcb TAVREL_REPORT_FIRST_PAINT=1
export HOME=$TMP/home XDG_CACHE_HOME=$TMP/cache XDG_RUNTIME_DIR=$TMP/run
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

# The two settings files, made once.
{
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n'
  printf '"FontName"="David CLM"\n"Flags"=dword:d1140044\n"Lesson"=dword:00000007\n'
  printf '"Bookmarks"=hex:05,00,28,00,0c,00,00,00\n'
} >"$TMP/own.reg"
{
  cat "$TMP/own.reg"
  printf '\n[HKEY_CURRENT_USER\\Software\\Another Maker\\Another Program]\n'
  awk -v n="$FOREIGN" 'BEGIN { for (i = 0; i < n; i++)
    if (i % 2) printf "\"Setting%06d\"=dword:%08x\n", i, (i * 7919) % 4294967296;
    else printf "\"Recent file %06d\"=\"/home/user/file%06d\"\n", i, i }'
} >"$TMP/foreign.reg"

# One run with settings file $1: prints milliseconds from exec to the first paint.
measure() {
  local settings=$1 log=$TMP/run.log start stamp pid
  export XDG_CONFIG_HOME=$TMP/config
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME/Korvane"
  cp "$settings" "$XDG_CONFIG_HOME/Korvane/registry.reg"
  : >"$log"
  start=${EPOCHREALTIME/./}
  "$READER" 2>"$log" >/dev/null &
  pid=$!
  for _ in $(seq 600); do
    stamp=$(sed -n 's/^first-paint \([0-9]*\)$/\1/p' "$log")
    [ -n "$stamp" ] && break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$stamp" ] || { echo "no first paint" >&2; cat "$log" >&2; exit 1; }
  echo $(((stamp - start) / 1000))
}

median() { sort -n | awk '{a[NR]=$1} END{print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

measure "$TMP/own.reg" >/dev/null  # warm the caches (fonts, shared libraries)
own=$(for _ in $(seq "$RUNS"); do measure "$TMP/own.reg"; done | median)
foreign=$(for _ in $(seq "$RUNS"); do measure "$TMP/foreign.reg"; done | median)
printf 'start-up, exec to first paint, median of %d runs under Xvfb\n' "$RUNS"
printf '  %-44s %6s ms\n' "the reader's own key only (baseline)" "$own" \
  "plus $FOREIGN values of another key ($(($(stat -c %s "$TMP/foreign.reg") / 1000)) kB)" "$foreign"
awk -v a="$own" -v b="$foreign" 'BEGIN { printf "  ratio %.2f\n", b / a }'
