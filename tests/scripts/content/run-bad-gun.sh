#!/bin/sh
# A gun template with a fault: the gun folder is read while the loading screen is up, and the
# fault stops the game with the sentence naming the file, the place and the problem, exit 1.
# Usage: run-bad-gun.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"
cp -r "$content" "$home/content"
sed 's/"UziTrigger"/"Trigger2000"/' "$content/guns/ak47.json" > "$home/content/guns/ak47.json"
printf 'await ScreenMenu 12\n' > "$home/menu.txt"
HOME="$home" TZ=UTC SDL_AUDIODRIVER=dummy "$armory" --headless --ad-fill 0 --content "$home/content" \
  --data-dir "$home/data" --now 2026-12-30T21:00 --script "$home/menu.txt" 2> "$out/stderr.txt"
status=$?
cat "$out/stderr.txt" >&2
[ "$status" -eq 1 ] || { echo "run-bad-gun: expected exit 1, got $status" >&2; exit 1; }
grep -q 'ak47.json: objects\[0\].*part.class: unknown class "Trigger2000"' "$out/stderr.txt" ||
  { echo "run-bad-gun: the fault was not named" >&2; exit 1; }
