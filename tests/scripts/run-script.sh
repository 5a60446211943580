#!/bin/sh
# Runs one automation script against the real binary with a fresh data folder and HOME, in
# UTC, without sound, at a fixed date: nothing reads the player's own files or the machine's
# clock. Usage: run-script.sh ARMORY SCRIPT OUTPUT_DIR [EXPECTED_EXIT] [armory flags...]
set -u
armory=$1 script=$2 out=$3 expected=${4:-0}
shift 4 2>/dev/null || shift $#
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"
cd "$out" || exit 1
HOME="$home" XDG_DATA_HOME="$home/.local/share" TZ=UTC SDL_AUDIODRIVER=dummy \
  "$armory" --data-dir "$home/data" --now 2026-12-30T21:00 --script "$script" "$@"
status=$?
if [ "$status" -ne "$expected" ]; then
  echo "run-script: expected exit $expected, got $status" >&2
  exit 1
fi
exit 0
