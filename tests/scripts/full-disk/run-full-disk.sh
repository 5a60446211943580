#!/bin/sh
# A data folder on a disk that fills up: a start on the full disk plays on, its saves fail and
# leave the last good prefs.json as it was (no temporary file left behind), the player is told
# once with a toast, and once there is room again the next start loads the last good profile.
# The disk is a small memory file system of the test's own, mounted in a mount namespace (as
# root, or through a user namespace); where neither can be had the test is skipped (status 77).
# Usage: run-full-disk.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
if [ -z "${ARMORY_FULL_DISK_INSIDE:-}" ]; then
  if [ "$(id -u)" -eq 0 ]; then namespace="unshare -m"; else namespace="unshare -rm"; fi
  $namespace true 2> /dev/null || { echo "run-full-disk: no mount namespace here; skipped"; exit 77; }
  ARMORY_FULL_DISK_INSIDE=1 exec $namespace sh "$0" "$@"
fi
fail() { echo "run-full-disk: $*" >&2; exit 1; }
home=$(mktemp -d)
trap 'umount "$home/disk" 2> /dev/null; rm -rf "$home"' EXIT
mkdir -p "$out" "$home/disk" && cd "$out" || exit 1
mount -t tmpfs -o size=2m tmpfs "$home/disk" 2> /dev/null || { echo "run-full-disk: cannot mount a tmpfs; skipped"; exit 77; }
data="$home/disk/data"
run() {
  script=$1
  HOME="$home" TZ=UTC SDL_AUDIODRIVER=dummy "$armory" --headless --content "$content" --data-dir "$data" \
    --now 2026-12-30T21:00 --ad-fill 0 --script "$script"
}

# A first start stores the fresh profile and a preference of the script's.
printf 'await ScreenMenu 10\nset-pref before 1\nquit\n' > first.txt
run first.txt 2> first-stderr.txt || fail "the first start failed: $(cat first-stderr.txt)"
cp "$data/prefs.json" good-prefs.json

# The disk fills up to the last byte.
dd if=/dev/zero of="$home/disk/fill" bs=4096 2> /dev/null
dd if=/dev/zero of="$home/disk/fill-bytes" bs=1 2> /dev/null

# The start on the full disk plays on; the first failed save is told, the later ones are not.
cat > full.txt << 'EOF'
await ScreenMenu 10
expect-log No space left on device
expect-log Told the player: Your progress cannot be saved: the disk is full. What was saved before is kept.
set-pref during 2
wait 0.5
quit
EOF
run full.txt 2> full-stderr.txt || fail "the game did not play on a full disk: $(tail -3 full-stderr.txt)"
failures=$(grep -c 'No space left on device' full-stderr.txt)
told=$(grep -c 'Told the player' full-stderr.txt)
[ "$failures" -ge 2 ] && [ "$told" -eq 1 ] || fail "$failures failed saves were told $told times, not once"
cmp -s good-prefs.json "$data/prefs.json" || fail "the last good prefs.json changed on the full disk"
leftovers=$(ls "$data" | grep -c '\.tmp-')
[ "$leftovers" -eq 0 ] || fail "$leftovers temporary files were left in the data folder"

# Room again: the next start reads the last good profile, nothing kept aside as damaged.
rm -f "$home/disk/fill" "$home/disk/fill-bytes"
printf 'await ScreenMenu 10\nexpect-pref before 1\nexpect-no-pref during\nexpect-no-pref DataUser.corrupt\nquit\n' > again.txt
run again.txt 2> again-stderr.txt || fail "the start after the full disk failed: $(tail -3 again-stderr.txt)"
ls "$data" | grep -q corrupt && fail "a file was kept aside as damaged"
echo "run-full-disk: the last good save held and the player was told once"
