#!/usr/bin/env bash
# `make soak`, second half: random play for seeds 1 to SEEDS, SECONDS of virtual time each, every
# seed on a fresh data folder, JOBS at a time. Each report is kept in OUT/monkey-SEED.txt and its
# log beside it; the summary adds them up. A seed that fails, crashes or meets a sanitizer
# report fails the soak. Usage: monkey-soak.sh ARMORY CONTENT OUT SEEDS SECONDS JOBS
set -uo pipefail
armory=$1 content=$2 out=$3 seeds=$4 seconds=$5 jobs=$6
mkdir -p "$out"
out=$(cd "$out" && pwd)

play() {
  local seed=$1
  local home
  home=$(mktemp -d)
  HOME="$home" XDG_DATA_HOME="$home/.local/share" TZ=UTC SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1 \
    "$armory" --headless --content "$content" --data-dir "$home/data" --now 2026-12-30T21:00 \
    --monkey "$seed" "$seconds" > "$out/monkey-$seed.txt" 2> "$out/monkey-$seed.log"
  echo $? > "$out/monkey-$seed.status"
  rm -rf "$home"
}
export -f play
export armory content out seconds

start=$(date +%s)
seq 1 "$seeds" | xargs -P "$jobs" -I{} bash -c 'play {}'
elapsed=$(( $(date +%s) - start ))

failed=()
played=0 actions=0 shots=0 range=0 ads=0 rewards=0
for seed in $(seq 1 "$seeds"); do
  status=$(cat "$out/monkey-$seed.status")
  report="$out/monkey-$seed.txt"
  if [ "$status" -ne 0 ] || ! grep -q '^  result: passed$' "$report"; then
    failed+=("$seed (status $status)")
    continue
  fi
  read -r p a < <(sed -nE 's/^monkey: seed [0-9]+, ([0-9.]+) s of virtual time played .*, ([0-9]+) actions, .*/\1 \2/p' "$report")
  played=$(awk -v x="$played" -v y="$p" 'BEGIN { print x + y }')
  actions=$((actions + a))
  shots=$((shots + $(sed -nE 's/^  shots fired: ([0-9]+)$/\1/p' "$report")))
  range=$((range + $(sed -nE 's/^  of them on the range: ([0-9]+)$/\1/p' "$report")))
  ads=$((ads + $(sed -nE 's/^  ads shown: ([0-9]+)$/\1/p' "$report")))
  rewards=$((rewards + $(sed -nE 's/^  rewards granted: ([0-9]+)$/\1/p' "$report")))
done

hours=$(awk -v s="$played" 'BEGIN { printf "%.2f", s / 3600 }')
echo "random play: seeds 1 to $seeds, $seconds s each: $hours virtual hours, $actions actions, $shots shots fired ($range on the range)," \
  "$ads ads shown, $rewards rewards granted, in ${elapsed} s"
if [ ${#failed[@]} -ne 0 ]; then
  echo "random play: FAILED seeds: ${failed[*]} (reports in $out)"
  exit 1
fi
echo "random play: every seed passed (reports in $out)"
