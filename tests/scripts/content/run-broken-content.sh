#!/bin/sh
# A content folder with one broken file, of every kind the game reads: the start stops with one
# sentence on stderr naming the file, and exit status 1. Usage: run-broken-content.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out"
printf 'await ScreenMenu 12\nquit\n' > "$home/menu.txt"
failed=0
# check FILE HOW: breaks FILE (relative to the content folder) and starts the game on it.
check() {
  file=$1 how=$2
  rm -rf "$home/content" "$home/data"
  cp -r "$content" "$home/content"
  case $how in
    cut) head -c 40 "$content/$file" > "$home/content/$file" ;;
    gone) rm "$home/content/$file" ;;
    wrong) printf '[]\n' > "$home/content/$file" ;;
  esac
  name=$(echo "$file-$how" | tr '/' '_')
  HOME="$home" TZ=UTC SDL_AUDIODRIVER=dummy "$armory" --headless --ad-fill 0 --content "$home/content" \
    --data-dir "$home/data" --now 2026-12-30T21:00 --script "$home/menu.txt" > /dev/null 2> "$out/$name.txt"
  status=$?
  # The sentence is the first line of the game's own; the gun folder is read while the loading
  # screen is up, so log lines of that screen may come before it, and the script then says it
  # was cut short.
  said=$(grep '^armory: ' "$out/$name.txt" | head -1)
  others=$(grep -v '^armory: ' "$out/$name.txt" | grep -cv '^\[')
  if [ "$status" -ne 1 ] || [ "$others" -ne 0 ] || ! echo "$said" | grep -q "^armory: [^ ]*$file: ..*"; then
    echo "run-broken-content: $file ($how): status $status:" >&2
    cat "$out/$name.txt" >&2
    failed=1
  else
    echo "$said"
  fi
}
for file in settings.json notifications.json catalogue/guns.json catalogue/range.json sprites/badge.json \
  sounds/click.json guns/effects.json guns/cartridges.json guns/ak47.json guns/ak47lava.json; do
  check "$file" cut
  check "$file" wrong
done
check catalogue/range.json gone
check notifications.json gone
check guns/effects.json gone
exit $failed
