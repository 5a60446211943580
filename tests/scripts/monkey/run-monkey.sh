#!/bin/sh
# Random play on a fresh data folder: `armory --headless --monkey SEED SECONDS` must end with
# its report, exit 0 and say it passed. `make soak` runs it for many seeds and minutes; the test
# suite runs one short seed. Usage: run-monkey.sh ARMORY CONTENT OUT SEED SECONDS
set -u
armory=$1 content=$2 out=$3 seed=$4 seconds=$5
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out" || exit 1
HOME="$home" XDG_DATA_HOME="$home/.local/share" TZ=UTC SDL_AUDIODRIVER=dummy \
  "$armory" --headless --content "$content" --data-dir "$home/data" --now 2026-12-30T21:00 \
  --monkey "$seed" "$seconds" > "$out/report-$seed.txt" 2> "$out/log-$seed.txt"
status=$?
cat "$out/report-$seed.txt"
[ "$status" -eq 0 ] || { echo "run-monkey: seed $seed exited with status $status (log: $out/log-$seed.txt)" >&2; exit 1; }
grep -q '^  result: passed$' "$out/report-$seed.txt" || { echo "run-monkey: seed $seed did not report a pass" >&2; exit 1; }
