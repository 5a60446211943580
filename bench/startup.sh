#!/bin/sh
# Start-up cost of a windowed run: process start (its static initialisation) to the first
# presented frame, the whole run to exit, and the peak resident memory, with SDL's software
# renderer under Xvfb. Five runs inside one X server. Usage: bench/startup.sh BUILD_DIR
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v xvfb-run >/dev/null || [ ! -x /usr/bin/time ]; then
  echo "startup: needs xvfb-run and /usr/bin/time" >&2
  exit 0
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
HOME="$home" SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1920x1080x24" sh -c '
  for i in 1 2 3 4 5; do
    ARMORY_LOG=debug /usr/bin/time -f "%e %M" -o "$HOME/t" "$1" --renderer software --data-dir "$HOME/data" \
      --content "$2/content" --script "$2/bench/first-frame.txt" >/dev/null 2>"$HOME/log"
    read -r seconds kb < "$HOME/t"
    first=$(sed -n "s/.*First frame presented \([0-9]*\) ms.*/\1/p" "$HOME/log")
    echo "startup run $i: first frame ${first} ms after start, exit after $(awk "BEGIN { print int($seconds * 1000) }") ms, peak RSS $((kb / 1024)) MB"
  done' sh "$root/$build/armory" "$root"
