#!/bin/sh
# A level's frame in the window: the autopilot drives level 1 of each chapter at 1280x720 under xvfb-run (the
# machine's GL, software here), and the game's --stats line gives the level's mean frame time and each pass's
# draw calls and triangles per frame. Prints `name: value (target ...)` per figure and exits 1 when one misses.
#   bench/render/level_frame.sh [build/release]
# Environment: QUALITY (low, medium or high; default medium), SECONDS_PER_LEVEL (default 30).
set -eu
build=${1:-build/release}
busline=$build/app/busline
[ -x "$busline" ] || { echo "no $busline: build the release preset first" >&2; exit 2; }
command -v xvfb-run > /dev/null || { echo "no xvfb-run (apt-get install xvfb xauth)" >&2; exit 2; }
quality=${QUALITY:-medium}
seconds=${SECONDS_PER_LEVEL:-30}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
missed=0

# figure NAME VALUE OP TARGET: prints the line and counts a miss.
figure() {
  if awk -v v="$2" -v t="$4" -v op="$3" 'BEGIN { exit !((op == "<=") ? v <= t : v >= t) }'; then
    printf '%s: %s (target %s %s)\n' "$1" "$2" "$3" "$4"
  else
    printf '%s: %s (target %s %s) MISSED\n' "$1" "$2" "$3" "$4"
    missed=1
  fi
}

# field JSON KEY: a number from the stats line ("passes" keys are found by their pass name).
field() { printf '%s' "$1" | sed 's/, "passes".*//' | sed -n "s/.*\"$2\": \([0-9.]*\).*/\1/p"; }
pass() { printf '%s' "$1" | sed -n "s/.*\"$2\": {\"draw_calls\": \([0-9.]*\), \"triangles\": \([0-9]*\)}.*/\\$3/p"; }

for chapter in 0 1; do
  # The autopilot's summary goes to stdout; the stats line is the last JSON object on stderr.
  xvfb-run -a -s "-screen 0 1280x720x24" "$busline" --autoplay "$chapter:1" --skip-splash --consent no \
    --no-vsync --quality "$quality" --seconds "$seconds" --stats --log-level error --data-dir "$data/d$chapter" \
    > /dev/null 2> "$data/stats$chapter" || true
  stats=$(grep '^{"scene": "GamePlay"' "$data/stats$chapter" | tail -n 1)
  [ -n "$stats" ] || { echo "chapter $chapter: no stats line from the level" >&2; cat "$data/stats$chapter" >&2; exit 2; }
  name="chapter${chapter}_level1_$quality"
  frame=$(field "$stats" mean_frame_ms)
  printf '%s_frames: %s\n' "$name" "$(field "$stats" frames)"
  figure "${name}_frame_ms" "$frame" "<=" 16.7
  printf '%s_fps: %s\n' "$name" "$(field "$stats" fps)"
  printf '%s_worst_frame_ms: %s\n' "$name" "$(field "$stats" worst_frame_ms)"
  figure "${name}_main_draw_calls" "$(pass "$stats" main 1)" "<=" 60
  figure "${name}_draw_calls" "$(field "$stats" draw_calls)" "<=" 120
  figure "${name}_triangles" "$(field "$stats" triangles)" "<=" 80000
  # Every pass, for the record.
  printf '%s' "$stats" | sed 's/.*"passes": {//; s/}}$//' | tr -d '{' | sed 's/}, /\n/g; s/}//g; s/$/\n/' |
    while IFS= read -r line; do
      pname=$(printf '%s' "$line" | sed 's/^"\([^"]*\)".*/\1/' | tr ' ' '_')
      calls=$(printf '%s' "$line" | sed 's/.*"draw_calls": \([0-9.]*\).*/\1/')
      tris=$(printf '%s' "$line" | sed 's/.*"triangles": \([0-9]*\).*/\1/')
      printf '%s_pass_%s: %s draw calls, %s triangles\n' "$name" "$pname" "$calls" "$tris"
    done
done
exit "$missed"
