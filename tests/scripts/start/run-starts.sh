#!/bin/sh
# Starts of the game through its loading scene with different ad fill, network and remote
# configuration, each on a data folder of its own. Usage: run-starts.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out" && cd "$out" || exit 1
fail() { echo "run-starts: $*" >&2; exit 1; }
# run DATA_DIR SCRIPT [armory flags...]
run() {
  data=$1 script=$2
  shift 2
  HOME="$home" XDG_DATA_HOME="$home/.local/share" TZ=UTC SDL_AUDIODRIVER=dummy \
    "$armory" --headless --content "$content" --data-dir "$home/$data" --now 2026-12-30T21:00 \
    --script "$here/$script" "$@" || fail "$script failed"
}

run no-fill no-fill.txt --ad-fill 0
run offline offline.txt --offline

# Offline, nothing loaded; once the network was back, each ad type loaded once, its waiting retry
# taking the reconnection's load along instead of starting a chain beside it.
events="$home/offline/analytics.jsonl"
cp "$events" offline-analytics.jsonl
for loaded in InterstitialAdLoadedEvent RewardedVideoAdLoadSuccessEvent banner_loaded; do
  grep -q "\"placement\":\"$loaded\"" offline.json && fail "$loaded while offline, in offline.json"
  count=$(grep -c "\"placement\":\"$loaded\"" "$events")
  [ "$count" -eq 1 ] || fail "$loaded $count times after the network came back, in $events"
done

# A fetched hold applies from the next launch on.
printf '{"time_load_startapp": 2}\n' > "$home/hold.json"
run hold fetch-hold.txt --remote-config "$home/hold.json"
run hold fetched-hold.txt --remote-config "$home/hold.json"

# The banner's events, as the analytics stand-in wrote them: its load, then its revenue as the
# pair of impression events with the same six parameters in this order.
run filled filled-start.txt
events="$home/filled/analytics.jsonl"
cp "$events" filled-analytics.jsonl
grep -q '"name":"banner_ad","params":{"placement":"banner_loaded","error":""}' "$events" ||
  fail "no banner_loaded event in $events"
params='{"ad_platform":"[^"]*","ad_source":"[^"]*","ad_unit_name":"[^"]*","ad_format":"BANNER","value":[0-9.e-]*,"currency":"USD"}'
awk -v params="$params" '
  $0 ~ "\"name\":\"ad_impression\",\"params\":" params "}$" { p = substr($0, index($0, "\"params\"")); next }
  p != "" && $0 ~ "\"name\":\"ad_impression_abi\",\"params\":" params "}$" &&
    substr($0, index($0, "\"params\"")) == p { found = 1 }
  { p = "" }
  END { exit !found }' "$events" || fail "no banner ad_impression / ad_impression_abi pair in $events"
