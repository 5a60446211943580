#!/bin/sh
# The range played headless on fresh data folders: a pistol's first level to a pass and its timed
# second level run out and replayed, with the result's total checked against the gameplay screen's
# and the warning's beeps counted; a scoped level; and the analytics a new player's way into and
# through the range leaves in analytics.jsonl. Usage: run-range.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out" && cd "$out" || exit 1
run() {
  rm -rf "${home:?}/$1"
  HOME="$home" XDG_DATA_HOME="$home/.local/share" TZ=UTC SDL_AUDIODRIVER=dummy ARMORY_LOG=debug \
    "$armory" --headless --content "$content" --data-dir "$home/$1" --now 2026-12-30T21:00 --script "$here/$2" \
    2> "$out/$1.log"
}
status=0
fail() {
  echo "run-range: $1" >&2
  status=1
}

run pistol pistol-level.txt || { cat "$out/pistol.log" >&2; exit 1; }
# The result's total is the gameplay screen's, as it was shown when the last shot fell.
text() {
  grep -o "\"$1\": *\"[^\"]*\"" result-pass.json | sed 's/.*: *"//; s/"$//'
}
shown=$(text 'ScreenShootingRangeGameplay/[^"]*/tmpTotalPointCount')
total=$(text 'PopupResult/[^"]*/tmpUrPoint')
[ -n "$shown" ] && [ "$shown" = "$total/30" ] || fail "the result's total '$total' is not the screen's '$shown'"
[ "$(grep -c 'Time has run out!' "$out/pistol.log")" -eq 1 ] || fail "'Time has run out!' not logged exactly once"
# A beep a second from 4 s left; the end of the time may cut the fourth short.
beeps=$(grep -c 'Warning beep' "$out/pistol.log")
[ "$beeps" -ge 3 ] && [ "$beeps" -le 4 ] || fail "expected 3 or 4 warning beeps, heard $beeps"

run scoped scoped-level.txt || { cat "$out/scoped.log" >&2; exit 1; }

run analytics analytics.txt || { cat "$out/analytics.log" >&2; exit 1; }
events="$home/analytics/analytics.jsonl"
expect() {
  grep -q "$1" "$events" || fail "analytics.jsonl has no line with $1"
}
expect '"name":"mode_selected","params":{"modes":"master"}'
expect '"name":"master_M9","params":{"levels":"1"}'
for step in step10_play_master_mode step11_tap_shoot_master step12_fire_master; do
  expect "\"name\":\"$step\""
done
for placement in select_master master_fire_click master_level_click master_shooting_back master_next_click \
                 master_replay_click master_level_back master_select_gun_back; do
  expect "\"placement\":\"InterstitialAdClosedEvent_$placement\""
done
cp "$events" "$out/analytics.jsonl"
exit $status
