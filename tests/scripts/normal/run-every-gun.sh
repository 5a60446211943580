#!/bin/sh
# Every gun model that has a template is chosen in the gun list, loaded, fired to empty and
# reloaded by the on-screen buttons, each in a run of its own; a gun locked in a fresh profile is
# first unlocked through a watched rewarded test ad. The script of a gun comes from the recipe of
# its controller's family; a controller without a recipe fails the run, so a new family brings
# its recipe with it. Usage: run-every-gun.sh ARMORY CONTENT OUT
set -u
armory=$1 content=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$out" && cd "$out" || exit 1
catalogue="$content/catalogue/guns.json"

# The controller class of a template, through its base for a decorated edition.
controller_of() {
  file="$content/guns/$1.json"
  base=$(sed -n 's/.*"base": *"\([a-z0-9]*\)".*/\1/p' "$file" | head -n 1)
  if [ -n "$base" ]; then
    file="$content/guns/$base.json"
  fi
  sed -n 's/.*"class": *"\([A-Za-z0-9]*Controller\)".*/\1/p' "$file" | head -n 1
}
# A member of the gun's catalogue line.
member_of() {
  grep "\"gunType\": *\"$1\"" "$catalogue" | sed -n "s/.*\"$2\": *\([^,}]*\).*/\1/p" | head -n 1
}

status=0
played=0
for template in "$content"/guns/*.json; do
  name=$(basename "$template" .json)
  case "$name" in cartridges | effects) continue ;; esac
  gun=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
  class=$(controller_of "$name")
  case "$class" in
    Ak47Controller | M4Controller | ScarlController | Xm8Controller | Mp5Controller | UmpController | \
      UziController | VectorController)
      recipe="$here/every-gun-automatic.txt" ;;
    M9Controller | DEController) recipe="$here/every-gun-pistol.txt" ;;
    AnacondaController) recipe="$here/every-gun-revolver.txt" ;;
    AWMController | BarrettM99Controller) recipe="$here/every-gun-bolt.txt" ;;
    M2Controller) recipe="$here/every-gun-belt.txt" ;;
    *)
      echo "run-every-gun: $gun: no button recipe for the controller '$class'" >&2
      status=1
      continue ;;
  esac
  max=$(member_of "$gun" maxBullet)
  rate=$(member_of "$gun" fireRate)
  unlocked=$(member_of "$gun" isUnlocked)
  if [ -z "$max" ] || [ -z "$rate" ]; then
    echo "run-every-gun: $gun is not in the catalogue" >&2
    status=1
    continue
  fi
  # Long enough for every round at the gun's rate as the 60 Hz clock's frames meet it, with half
  # a second to spare.
  hold=$(awk -v n="$max" -v r="$rate" 'BEGIN { f = int((r - 0.001) * 60); if (f < (r - 0.001) * 60) f++; printf "%.2f", n * f / 60 + 0.5 }')
  unlock="# unlocked in a fresh profile"
  if [ "$unlocked" != "true" ]; then
    unlock="tap ScreenNormalModeSelectGun/ItemGun_$gun/btnLock
wait 1.1
tap PopupUnlockGun/btnWatchAds
await TestRewarded 1
wait 5.5
expect-visible PopupUnlockGun/tfPanelOn
tap PopupUnlockGun/btnCompleteOk"
  fi
  script="$out/$gun.txt"
  # @REPEAT@ ... @END@: the lines between, once for every round of the magazine.
  awk -v gun="$gun" -v max="$max" -v hold="$hold" -v unlock="$unlock" '{
    if ($0 == "@REPEAT@") { repeating = 1; n = 0; next }
    if ($0 == "@END@") {
      repeating = 0
      for (r = 0; r < max; ++r) for (i = 0; i < n; ++i) print block[i]
      next
    }
    gsub(/@GUN@/, gun); gsub(/@MAX@/, max); gsub(/@HOLD@/, hold)
    if (repeating) { block[n++] = $0; next }
    if ($0 == "@UNLOCK@") { print unlock; next }
    print
  }' "$recipe" > "$script"
  rm -rf "${home:?}/data"
  if HOME="$home" XDG_DATA_HOME="$home/.local/share" TZ=UTC SDL_AUDIODRIVER=dummy \
      "$armory" --headless --content "$content" --data-dir "$home/data" --now 2026-12-30T21:00 --script "$script"; then
    played=$((played + 1))
  else
    status=1
  fi
done
echo "run-every-gun: $played guns played to empty and reloaded"
if [ "$played" -eq 0 ]; then
  echo "run-every-gun: no gun template found in $content/guns" >&2
  status=1
fi
exit $status
