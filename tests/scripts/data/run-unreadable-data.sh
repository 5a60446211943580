#!/bin/sh
# Data folders the game cannot use: in the way of a file, under a file, a preference file that is
# a folder, a pipe or unreadable, and a folder the player may not enter. Each start stops with
# one sentence on stderr and exit status 1, and touches nothing. The permission cases need a user
# that permissions apply to: as root they run as nobody (setpriv), or are skipped without it.
# Usage: run-unreadable-data.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
home=$(mktemp -d)
chmod 755 "$home"
trap 'chmod -R u+rwx "$home" 2> /dev/null; rm -rf "$home"' EXIT
mkdir -p "$out"
printf 'quit\n' > "$home/quit.txt"
chmod 644 "$home/quit.txt"
failed=0
# check NAME DATA_DIR MENTION [RUNNER...]: one start on DATA_DIR must say MENTION and exit 1.
check() {
  name=$1 data=$2 mention=$3
  shift 3
  HOME="$home" TZ=UTC SDL_AUDIODRIVER=dummy timeout 30 "$@" "$armory" --headless --content "$content" \
    --data-dir "$data" --now 2026-12-30T21:00 --script "$home/quit.txt" > /dev/null 2> "$out/$name.txt"
  status=$?
  lines=$(wc -l < "$out/$name.txt")
  if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q "^armory: .*$mention" "$out/$name.txt"; then
    echo "run-unreadable-data: $name: status $status, $lines lines:" >&2
    cat "$out/$name.txt" >&2
    failed=1
  else
    cat "$out/$name.txt"
  fi
}

echo x > "$home/file"
check file-in-the-way "$home/file" "exists but is not a folder"
check under-a-file "$home/file/data" "Could not create the data folder"
mkdir -p "$home/folder-prefs/prefs.json"
check prefs-is-a-folder "$home/folder-prefs" "Cannot read the preference file"
mkdir -p "$home/pipe-prefs" && mkfifo "$home/pipe-prefs/prefs.json"
check prefs-is-a-pipe "$home/pipe-prefs" "Cannot read the preference file"

runner=""
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv > /dev/null && setpriv --reuid=65534 --regid=65534 --clear-groups true 2> /dev/null; then
    runner="setpriv --reuid=65534 --regid=65534 --clear-groups"
    owner=65534
  fi
else
  runner="env"
  owner=$(id -u)
fi
if [ -n "$runner" ]; then
  mkdir -p "$home/closed" "$home/unreadable-prefs"
  printf '{"int":{"kept":1}}' > "$home/unreadable-prefs/prefs.json"
  chown -R "$owner" "$home/closed" "$home/unreadable-prefs"
  chmod 000 "$home/closed" "$home/unreadable-prefs/prefs.json"
  check folder-closed "$home/closed" "data folder" $runner
  check prefs-unreadable "$home/unreadable-prefs" "Cannot read the preference file" $runner
  chmod 600 "$home/unreadable-prefs/prefs.json"
  [ "$(cat "$home/unreadable-prefs/prefs.json")" = '{"int":{"kept":1}}' ] ||
    { echo "run-unreadable-data: the unreadable preference file was changed" >&2; failed=1; }
else
  echo "run-unreadable-data: no user that permissions apply to; the permission cases are skipped"
fi
exit $failed
