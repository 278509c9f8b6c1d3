#!/usr/bin/env bash
# Start-up time and memory, process level: from exec to the first painted frame of the main window,
# and the peak resident memory once at rest, for the reader and two baselines (bench/bare_window.cpp):
# a bare Qt window, and the fair one, that window with a menu bar and one Hebrew line in the
# reader's face. Each reports its first paint on stderr when TAVREL_REPORT_FIRST_PAINT=1 is set;
# the time is taken just before exec. Median of RUNS runs each, in turn, on a private Xvfb display,
# with a settings file naming the font (no first-run dialog). Prints one line per program:
#   bare|fair|reader MEDIAN_MS MEDIAN_PEAK_KB
#   bench/startup.sh [BUILD_DIR [RUNS]]     (default build/default, 15 runs)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(readlink -f "${1:-$ROOT/build/default}")
RUNS=${2:-15}
READER=$BUILD/tavrel-33
BARE=$BUILD/bench/bench_bare_window
for b in "$READER" "$BARE"; do [ -x "$b" ] || { echo "missing $b (build the tavrel-33 and bench_bare_window targets)"; exit 1; }; done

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

# One run: prints milliseconds from exec to the first paint, and the peak resident memory (kB,
# VmHWM) once the program has been at rest for REST seconds after that paint.
REST=${TAVREL_REST_SECONDS:-1}
measure() {
  local log=$TMP/run.log start stamp pid hwm
  export XDG_CONFIG_HOME=$TMP/config
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME/Korvane"
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"FontName"="David CLM"\n' \
    >"$XDG_CONFIG_HOME/Korvane/registry.reg"
  : >"$log"
  start=${EPOCHREALTIME/./}
  "$@" 2>"$log" >/dev/null &
  pid=$!
  for _ in $(seq 200); do
    stamp=$(sed -n 's/^first-paint \([0-9]*\)$/\1/p' "$log")
    [ -n "$stamp" ] && break
    sleep 0.05
  done
  [ -n "$stamp" ] && sleep "$REST"
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$stamp" ] && [ -n "$hwm" ] || { echo "no first paint from $*" >&2; cat "$log" >&2; exit 1; }
  echo "$(((stamp - start) / 1000)) $hwm"
}

median() { sort -n | awk '{a[NR]=$1} END{print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

# The three run in turn, so that a drift of the machine's speed touches each alike.
measure "$BARE" >/dev/null  # warm the caches (fonts, shared libraries) once for all
measure "$BARE" --fair >/dev/null
measure "$READER" >/dev/null
: >"$TMP/bare" >"$TMP/fair" >"$TMP/reader"
for _ in $(seq "$RUNS"); do
  measure "$BARE" >>"$TMP/bare"
  measure "$BARE" --fair >>"$TMP/fair"
  measure "$READER" >>"$TMP/reader"
done
# Machine-readable lines: NAME MEDIAN_MS MEDIAN_PEAK_KB
for name in bare fair reader; do
  echo "$name $(cut -d' ' -f1 "$TMP/$name" | median) $(cut -d' ' -f2 "$TMP/$name" | median)"
done
