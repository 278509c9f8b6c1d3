#!/usr/bin/env bash
# Start-up time, process level: from exec to the first painted frame of the main window, for the
# reader and, as the baseline, for a bare Qt program that shows one empty window
# (bench/bare_window.cpp). Both report their first paint on stderr when
# TAVREL_REPORT_FIRST_PAINT=1 is set; the time is taken just before exec. Median of RUNS runs each
# on a private Xvfb display, with a settings file naming the font (no first-run dialog).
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

# One run: prints milliseconds from exec to the first paint.
measure() {
  local bin=$1 log=$TMP/run.log start stamp pid
  export XDG_CONFIG_HOME=$TMP/config
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME/Korvane"
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"FontName"="David CLM"\n' \
    >"$XDG_CONFIG_HOME/Korvane/registry.reg"
  : >"$log"
  start=${EPOCHREALTIME/./}
  "$bin" 2>"$log" >/dev/null &
  pid=$!
  for _ in $(seq 200); do
    stamp=$(sed -n 's/^first-paint \([0-9]*\)$/\1/p' "$log")
    [ -n "$stamp" ] && break
    sleep 0.05
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$stamp" ] || { echo "no first paint from $bin" >&2; cat "$log" >&2; exit 1; }
  echo $(((stamp - start) / 1000))
}

median() { sort -n | awk '{a[NR]=$1} END{print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

measure "$BARE" >/dev/null  # warm the caches (fonts, shared libraries) once for both
measure "$READER" >/dev/null
bare=$(for _ in $(seq "$RUNS"); do measure "$BARE"; done | median)
reader=$(for _ in $(seq "$RUNS"); do measure "$READER"; done | median)
printf 'start-up, exec to first paint, median of %d runs under Xvfb\n' "$RUNS"
printf '  %-34s %6s ms\n' "bare Qt window (baseline)" "$bare" "tavrel-33 on the week's article" "$reader"
