#!/bin/sh
# The normal mode across starts of the game on one data folder: a gun unlocked by a rewarded ad
# and the settings stay as they were left; and the analytics a new player's way through the
# normal mode leaves in analytics.jsonl. Usage: run-normal.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out" && cd "$out" || exit 1
run() {
  HOME="$home" XDG_DATA_HOME="$home/.local/share" TZ=UTC SDL_AUDIODRIVER=dummy \
    "$armory" --headless --content "$content" --data-dir "$home/$1" --now "$2" --script "$here/$3"
}
fresh() { rm -rf "${home:?}/$1"; }

fresh unlock
run unlock 2026-12-30T21:00 unlock-gun.txt || exit 1
run unlock 2026-12-31T09:30 unlock-gun-restart.txt || exit 1

fresh settings
run settings 2026-12-30T21:00 settings.txt || exit 1
run settings 2026-12-31T09:30 settings-restart.txt || exit 1

fresh analytics
run analytics 2026-12-30T21:00 analytics.txt || exit 1
events="$home/analytics/analytics.jsonl"
status=0
expect() {
  if ! grep -q "$1" "$events"; then
    echo "run-normal: analytics.jsonl has no line with $1" >&2
    status=1
  fi
}
expect '"name":"mode_selected","params":{"modes":"normal"}'
for step in step2_select_normal_mode step3_back_menu step4_show_tutorial step5_ac_pull_magazine \
            step6_ac_pull_lock step7_ac_pull_reload_part step8_ac_shoot step9_back_list; do
  expect "\"name\":\"$step\""
done
for placement in simulator_back back_home select_normal; do
  expect "\"placement\":\"InterstitialAdClosedEvent_$placement\""
done
# The first entry takes no interstitial: the only closed ads are the three above.
closed=$(grep -c '"placement":"InterstitialAdClosedEvent_' "$events")
if [ "$closed" -ne 3 ]; then
  echo "run-normal: expected 3 interstitials closed at a placement, saw $closed" >&2
  status=1
fi
cp "$events" "$out/analytics.jsonl"
exit $status
