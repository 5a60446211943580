#!/usr/bin/env bash
# `make fuzz`: runs every harness of fuzz/ for a bounded time, each from a corpus seeded with the
# real files of content/, the tests' scripts and profiles, and the files a real start writes in
# its data folder. Prints one line a harness (time, executions, executions a second, corpus,
# findings) and keeps it in BUILD/fuzz-report.txt; a finding is kept in BUILD/fuzz-findings/NAME/
# and makes the run fail (findings of earlier runs are kept but not counted again).
# Usage: fuzz/run.sh BUILD SECONDS JOBS [HARNESS...]
set -uo pipefail
build=$(cd "$1" && pwd) seconds=$2 jobs=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
content="$root/content"
corpora="$build/fuzz-corpus"
findings="$build/fuzz-findings"
logs="$build/fuzz-logs"
mkdir -p "$corpora" "$findings" "$logs"

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for source in "$here"/*Fuzz.cpp; do
    harnesses+=("$(basename "$source" .cpp)")
  done
fi

# seed NAME FILE...: copies files into the harness's corpus (names by content, so reseeding adds
# nothing twice).
seed() {
  local name=$1
  shift
  mkdir -p "$corpora/$name"
  for file in "$@"; do
    [ -f "$file" ] && cp "$file" "$corpora/$name/seed-$(sha1sum < "$file" | cut -c1-16)"
  done
}

# The files a real start leaves in its data folder: the preference file and the schedule.
start=$(mktemp -d)
trap 'rm -rf "$start"' EXIT
printf 'await ScreenMenu 10\nquit\n' > "$start/start.txt"
HOME="$start" TZ=UTC SDL_AUDIODRIVER=dummy "$build/armory" --headless --content "$content" --data-dir "$start/data" \
  --now 2026-12-30T21:00 --ad-fill 0 --script "$start/start.txt" > /dev/null 2>&1 ||
  echo "fuzz: the start that writes the data folder's seeds failed" >&2

# The profile sections the tests expect, and the ones that start stored.
grep -rhoE '^(expect-pref|set-pref) Data[A-Za-z]+ [A-Za-z0-9+/=]+' "$root/tests/scripts" | awk '{print $3}' |
  sort -u > "$start/sections.txt"
if [ -f "$start/data/prefs.json" ]; then
  grep -oE '"Data[A-Za-z]+":"[A-Za-z0-9+/=]*"' "$start/data/prefs.json" | cut -d'"' -f4 >> "$start/sections.txt"
fi
i=0
while read -r section; do
  printf '%s' "$section" > "$start/section-$i"
  i=$((i + 1))
done < "$start/sections.txt"

"$build/SeedSprites" "$content/guns" "$start/sprites" > /dev/null

for name in "${harnesses[@]}"; do
  case $name in
    ProfileSectionFuzz) seed "$name" "$start"/section-* ;;
    PrefsFileFuzz) seed "$name" "$start/data/prefs.json" ;;
    CatalogueGunsFuzz) seed "$name" "$content/catalogue/guns.json" ;;
    CatalogueRangeFuzz) seed "$name" "$content/catalogue/range.json" ;;
    RangeFirstPersonFuzz) seed "$name" "$content/range/firstperson.json" ;;
    GunTemplateFuzz)
      for file in "$content"/guns/*.json; do
        case $(basename "$file") in effects.json | cartridges.json) ;; *) seed "$name" "$file" ;; esac
      done ;;
    GunEffectsFuzz) seed "$name" "$content/guns/effects.json" ;;
    GunCartridgesFuzz) seed "$name" "$content/guns/cartridges.json" ;;
    VectorSpriteFuzz)
      while IFS= read -r -d '' file; do seed "$name" "$file"; done < <(find "$content/sprites" -name '*.json' -print0)
      seed "$name" "$start"/sprites/*.json ;;
    SoundRecipeFuzz) seed "$name" "$content"/sounds/*.json ;;
    NotificationsFuzz) seed "$name" "$content/notifications.json" ;;
    SettingsFuzz) seed "$name" "$content/settings.json" ;;
    RemoteConfigFuzz) seed "$name" "$here"/seeds/RemoteConfigFuzz/* ;;
    NotificationScheduleFuzz) seed "$name" "$start/data/notifications.json" ;;
    ScriptFuzz)
      while IFS= read -r -d '' file; do seed "$name" "$file"; done < <(find "$root/tests/scripts" -name '*.txt' -print0) ;;
    CommandLineFuzz) seed "$name" "$here"/seeds/CommandLineFuzz/* ;;
  esac
done

# One harness: its figures on one line, its findings kept.
run_one() {
  local name=$1
  local log="$logs/$name.log"
  # Findings of earlier runs stay where they are; only this run's count.
  local stamp="$logs/$name.start"
  mkdir -p "$findings/$name"
  touch "$stamp"
  local dict=()
  case $name in ScriptFuzz | CommandLineFuzz) ;; *) dict=(-dict="$here/json.dict") ;; esac
  ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1 \
    "$build/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix="$findings/$name/" "$corpora/$name" > "$log" 2>&1
  local status=$?
  local execs rate units
  execs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | tail -1 | awk '{print $2}')
  rate=$(grep -oE 'stat::average_exec_per_sec: +[0-9]+' "$log" | tail -1 | awk '{print $2}')
  units=$(find "$corpora/$name" -type f | wc -l)
  local found
  found=$(find "$findings/$name" -type f -newer "$stamp" | wc -l)
  local outcome="no finding"
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    outcome="FINDING (see $log)"
  fi
  printf '%-26s %6ss %12s execs %8s/s %6s inputs  %s\n' "$name" "$seconds" "${execs:-?}" "${rate:-?}" "$units" \
    "$outcome" > "$logs/$name.line"
}

export -f run_one
export seconds corpora findings logs here build
printf '%s\n' "${harnesses[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

report="$build/fuzz-report.txt"
: > "$report"
failed=0
for name in "${harnesses[@]}"; do
  cat "$logs/$name.line" >> "$report"
  grep -q FINDING "$logs/$name.line" && failed=1
done
cat "$report"
exit $failed
