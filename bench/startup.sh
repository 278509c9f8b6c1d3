#!/usr/bin/env bash
# Start-up time and memory, process level: from exec to the first painted frame of the main window,
# the process's CPU time to that paint, and its resident memory once at rest, for the reader and
# three baselines (bench/bare_window.cpp): a bare Qt window, the fair one (that window with a menu
# bar and one Hebrew line in the reader's face) and the fair one with a scroll bar. Each reports
# its first paint on stderr when TAVREL_REPORT_FIRST_PAINT=1 is set; the time is taken just before
# exec. RUNS runs each, the four in turn, on a private Xvfb display (platform plugin xcb), with a
# settings file naming the font (no first-run dialog). Prints one line per run:
#   bare|fair|fair-scroll|reader WALL_US CPU_US RSS_KB PEAK_KB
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

# One run: prints microseconds from exec to the first paint, the CPU microseconds to it, and the
# resident memory (kB, VmRSS) and its peak (VmHWM) once the program has been at rest for REST
# seconds after that paint.
REST=${TAVREL_REST_SECONDS:-1}
measure() {
  local log=$TMP/run.log start stamp cpu pid hwm rss
  export XDG_CONFIG_HOME=$TMP/config
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME/Korvane"
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Korvane\\Tavrel - 33]\n"FontName"="David CLM"\n' \
    >"$XDG_CONFIG_HOME/Korvane/registry.reg"
  : >"$log"
  start=${EPOCHREALTIME/./}
  "$@" 2>"$log" >/dev/null &
  pid=$!
  for _ in $(seq 200); do
    read -r stamp cpu < <(sed -n 's/^first-paint \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$log") || true
    [ -n "$stamp" ] && break
    sleep 0.05
  done
  [ -n "$stamp" ] && sleep "$REST"
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$stamp" ] && [ -n "$hwm" ] || { echo "no first paint from $*" >&2; cat "$log" >&2; exit 1; }
  echo "$((stamp - start)) $cpu $rss $hwm"
}

# The four run in turn, so that a drift of the machine's speed touches each alike; one round first
# warms the caches (fonts, shared libraries) for all.
measure "$BARE" >/dev/null
measure "$BARE" --fair >/dev/null
measure "$BARE" --fair-scroll >/dev/null
measure "$READER" >/dev/null
for _ in $(seq "$RUNS"); do
  echo "bare $(measure "$BARE")"
  echo "fair $(measure "$BARE" --fair)"
  echo "fair-scroll $(measure "$BARE" --fair-scroll)"
  echo "reader $(measure "$READER")"
done
