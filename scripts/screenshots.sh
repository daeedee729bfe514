#!/usr/bin/env bash
# Takes the README's workshop pictures in the real renderer (offscreen, so no display is needed):
# the workshop scripts in scripts/automation, each from a fresh data folder at its level, with a
# fixed seed and the headless fixed step so that every run shows the same moments; the result
# screen of an unlock win (level_complete_tour) plays from a record two wins into an unlock.
# Usage: scripts/screenshots.sh [OUT_DIR]   (default docs/screenshots; builds the game first)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUT="$(realpath -m "${1:-$ROOT/docs/screenshots}")"
"$ROOT/scripts/setup.sh" --target stampshop >/dev/null
GAME="${BUILD_DIR:-$ROOT/build}/app/stampshop"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/shots" "$OUT"
run() {  # LEVEL SCRIPT [RECORD]: the record, when given, is the data folder's player.dt
  local data="$work/data-$1-$2"
  mkdir -p "$data"
  if [ -n "${3:-}" ]; then echo "$3" > "$data/player.dt"
  elif [ "$1" -gt 1 ]; then echo "{\"Level\": $1}" > "$data/player.dt"; fi
  (cd "$work" && SDL_VIDEODRIVER=offscreen "$GAME" --headless --seed 1 --log-level warning \
      --data-dir "$data" --script "$ROOT/scripts/automation/$2")
}
run 1 workshop_moments.script
run 3 workshop_reward.script
run 5 workshop_obstacle.script
run 1 level_loop_tour.script
run 2 workshop_manners.script
run 1 goal_and_result_tour.script '{"Level": 1, "Teaching": true}'
run 3 level_complete_tour.script '{"Level": 3, "LockPunchTimes": [{"Id": 7, "Times": 2}]}'
cp "$work"/shots/*.png "$OUT/"
ls "$work/shots"
