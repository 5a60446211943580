#!/bin/sh
# A script the game stops before its end does not pass: SIGINT or SIGTERM halfway through a long
# wait ends the game in order, with exit 1 and the line it stopped at.
# Usage: run-stops.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$home"' EXIT
mkdir -p "$out" && cd "$out" || exit 1
fail() { echo "run-stops: $*" >&2; exit 1; }
for signal in INT TERM; do
  rm -f ready.json
  HOME="$home" XDG_DATA_HOME="$home/.local/share" TZ=UTC SDL_AUDIODRIVER=dummy \
    "$armory" --headless --content "$content" --data-dir "$home/$signal" --now 2026-12-30T21:00 --ad-fill 0 \
    --script "$here/long-wait.txt" 2> "$signal.err" &
  pid=$!
  tries=0
  while [ ! -s ready.json ]; do
    tries=$((tries + 1))
    [ "$tries" -le 300 ] || fail "SIG$signal: the script never got going"
    kill -0 "$pid" 2>/dev/null || fail "SIG$signal: the game ended before the signal"
    sleep 0.1
  done
  kill -"$signal" "$pid"
  wait "$pid"
  status=$?
  pid=
  cat "$signal.err" >&2
  [ "$status" -eq 1 ] || fail "SIG$signal: expected exit 1, got $status"
  grep -q "long-wait.txt:5: wait 100000: the script stopped here: interrupted by SIG$signal" "$signal.err" ||
    fail "SIG$signal: no line saying where the script stopped"
done
