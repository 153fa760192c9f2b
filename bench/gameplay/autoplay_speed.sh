#!/bin/sh
# Whole-program speed of the autopilot: every level of both chapters headless, one run each, on one core. Prints per
# level the game seconds, the wall seconds, their ratio (times real time) and the peak resident memory.
#   bench/gameplay/autoplay_speed.sh [build/release]
set -eu
build=${1:-build/release}
busline=$build/app/busline
[ -x "$busline" ] || { echo "no $busline: build the release preset first" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
printf '%-8s %10s %8s %8s %8s\n' level game_s wall_s x_real rss_mb
for chapter in 0 1; do
  for level in 1 2 3 4 5 6 7 8 9 10; do
    summary=$(taskset -c 0 /usr/bin/time -f '%e %M' -o "$data/time" "$busline" --headless --log-level off --consent no --skip-splash \
      --autoplay "$chapter:$level" --data-dir "$data/d$chapter$level" | tail -n 1)
    game=$(printf '%s' "$summary" | sed 's/.*"game_seconds": \([0-9.]*\).*/\1/')
    read -r wall rss < "$data/time"
    awk -v l="$chapter:$level" -v g="$game" -v w="$wall" -v r="$rss" \
      'BEGIN { printf "%-8s %10.1f %8.2f %8.0f %8.1f\n", l, g, w, (w > 0 ? g / w : 0), r / 1024 }'
  done
done
