#!/bin/sh
# set-pref and expect-pref against the real store: a data folder seeded with a float and a
# string, then what the script stored, as prefs.json holds it. Usage: run-prefs.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out" && cd "$out" || exit 1
fail() { echo "run-prefs: $*" >&2; exit 1; }
mkdir -p "$home/data" && chmod 700 "$home/data"
printf '%s' '{"int":{},"float":{"one":1.0,"tenth":0.1},"string":{"code":"007"}}' > "$home/data/prefs.json"
HOME="$home" XDG_DATA_HOME="$home/.local/share" TZ=UTC SDL_AUDIODRIVER=dummy \
  "$armory" --headless --content "$content" --data-dir "$home/data" --now 2026-12-30T21:00 --ad-fill 0 \
  --script "$here/round-trip.txt" || fail "round-trip.txt failed"
cp "$home/data/prefs.json" prefs.json
grep -q '"zero":"007"' prefs.json || fail "set-pref zero 007 did not store the string \"007\""
grep -q '"seven":7[,}]' prefs.json || fail "set-pref seven 7 did not store the integer 7"
grep -q '"minus":-12[,}]' prefs.json || fail "set-pref minus -12 did not store the integer -12"
