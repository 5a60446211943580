#!/bin/sh
# Starts of the game on one data folder: the first makes the profile, the second (a day
# later on the game's clock) must read it back unchanged; then a damaged stored profile is kept
# aside and a fresh one made. Usage: run-restarts.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out" && cd "$out" || exit 1
run() {
  HOME="$home" XDG_DATA_HOME="$home/.local/share" TZ=UTC SDL_AUDIODRIVER=dummy \
    "$armory" --headless --content "$content" --data-dir "$home/data" --now "$1" --script "$2"
}
run 2026-12-30T21:00 "$here/../home-fresh.txt" || exit 1
run 2026-12-31T09:30 "$here/second-start.txt" || exit 1

# A damaged stored profile in a folder of its own.
rm -rf "$home/data" && mkdir -p "$home/data" && chmod 700 "$home/data"
printf '%s' '{"int":{},"float":{},"string":{"DataUser":"%%% not a profile %%%"}}' > "$home/data/prefs.json"
run 2026-12-30T21:00 "$here/damaged-profile.txt"
