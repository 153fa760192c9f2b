#!/bin/sh
# Start-up in a window: the game is launched with --skip-splash under xvfb-run (the machine's GL, software here)
# RUNS times; each run gives the time from launch to the main menu's first frame on screen (the game logs the
# moment) and the resident memory in the menu (--stats' peak after a few seconds there). Prints the medians as
# `name: value (target ...)` and exits 1 when one misses, 2 when it cannot measure.
#   bench/startup/launch.sh [build/release]
# Environment: RUNS (default 7), MENU_SECONDS (how long each run stays in the menu, default 3).
set -eu
build=${1:-build/release}
busline=$build/app/busline
[ -x "$busline" ] || { echo "no $busline: build the release preset first" >&2; exit 2; }
command -v xvfb-run > /dev/null || { echo "no xvfb-run (apt-get install xvfb xauth)" >&2; exit 2; }
runs=${RUNS:-7}
seconds=${MENU_SECONDS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
missed=0

# figure NAME VALUE OP TARGET UNIT: prints the line and counts a miss.
figure() {
  if awk -v v="$2" -v t="$4" -v op="$3" 'BEGIN { exit !((op == "<=") ? v <= t : v >= t) }'; then
    printf '%s: %s %s (target %s %s %s)\n' "$1" "$2" "$5" "$3" "$4" "$5"
  else
    printf '%s: %s %s (target %s %s %s) MISSED\n' "$1" "$2" "$5" "$3" "$4" "$5"
    missed=1
  fi
}
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR == 0) exit 1; print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One X server for every run, so that its start-up is not counted. A first run answers the first-run consent
# question; the measured ones start on that save, as a player's every later launch does, and read the wall clock
# just before they start the game.
cat > "$work/runs.sh" <<SCRIPT
set -eu
"$busline" --skip-splash --consent yes --data-dir "$work/save" --seconds $seconds --log-level error > /dev/null 2>&1
i=0
while [ \$i -lt $runs ]; do
  i=\$((i + 1))
  launched=\$(date +%s.%N)
  "$busline" --skip-splash --data-dir "$work/save" --seconds $seconds --stats --log-level info \
    > /dev/null 2> "$work/log\$i" || true
  shown=\$(sed -n 's/.*first frame of the main menu is on screen (clock \([0-9.]*\)).*/\1/p' "$work/log\$i" | head -n 1)
  stats=\$(grep '^{"scene": "MainMenu"' "$work/log\$i" | tail -n 1 || true)
  [ -n "\$shown" ] && [ -n "\$stats" ] || { echo "run \$i: no first-frame line or no stats" >&2; cat "$work/log\$i" >&2; exit 2; }
  awk -v a="\$launched" -v b="\$shown" 'BEGIN { printf "%.3f\n", b - a }' >> "$work/launch"
  printf '%s' "\$stats" | sed -n 's/.*"peak_rss_kb": \([0-9]*\).*/\1/p' | awk '{ printf "%.0f\n", \$1 / 1024 }' >> "$work/rss"
done
SCRIPT
xvfb-run -a -s "-screen 0 1280x720x24" sh "$work/runs.sh" || exit 2

figure launch_to_menu_first_frame "$(median "$work/launch")" "<=" 0.3 s
figure menu_resident_memory "$(median "$work/rss")" "<=" 100 MB
exit $missed
