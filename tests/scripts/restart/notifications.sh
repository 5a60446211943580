#!/bin/sh
# A start on the 30th of a 31-day month at 13:05 leaves three notifications ahead: the 30th at
# 21:00, the 31st at 12:00 and 21:00; `armory --notifications` lists exactly those.
# Usage: notifications.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out" && cd "$out" || exit 1
printf 'await ScreenMenu 8\nquit\n' > start.txt
HOME="$home" TZ=UTC SDL_AUDIODRIVER=dummy "$armory" --headless --content "$content" --data-dir "$home/data" \
  --now 2026-12-30T13:05 --ad-fill 0 --script start.txt || exit 1
HOME="$home" TZ=UTC "$armory" --notifications --data-dir "$home/data" --now 2026-12-30T13:05 > listing.txt || exit 1
cat listing.txt
count=$(wc -l < listing.txt)
[ "$count" -eq 3 ] || { echo "expected 3 pending notifications, got $count" >&2; exit 1; }
grep -q '^2026-12-30 21:00 DAILY_9_PM Armory: ' listing.txt &&
  grep -q '^2026-12-31 12:00 DAILY_12_AM Armory: ' listing.txt &&
  grep -q '^2026-12-31 21:00 DAILY_9_PM Armory: ' listing.txt
