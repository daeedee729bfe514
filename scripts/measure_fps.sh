#!/usr/bin/env bash
# Measures frames per second from outside the game: the real backend on Mesa's software OpenGL
# without a display (SDL offscreen driver), frame-rate cap off. A script waits until the screen is
# up, logs a mark, lets N frames pass and logs another; the rate comes from the two marks' times
# in the game's log file. Also prints the peak resident memory of the run.
#   scripts/measure_fps.sh level-enter [frames] [runs]     the level-enter screen (from a new player)
#   scripts/measure_fps.sh demo [frames] [runs]            the engine demo scene
#   scripts/measure_fps.sh workshop [frames] [runs]        the workshop screen of level 1, GO held
#                                                          (the press cycling, the board sliding)
# CPUS=0,1 runs the game on those cores only (taskset).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BIN="${BUILD_DIR:-$ROOT/build}/app/stampshop"
WHAT="${1:-level-enter}"; FRAMES="${2:-600}"; RUNS="${3:-5}"
WORK="$(mktemp -d)"; trap 'rm -rf "$WORK"' EXIT
AFTER=""
if [ "$WHAT" = demo ]; then SCENE=(--scene demo); READY="wait 30f"
elif [ "$WHAT" = workshop ]; then
  SCENE=()
  READY=$'wait-active Canvas/RootA/LevelEnterWnd/m_ButtonPanel 20s\nwait 0.5s\nclick Canvas/RootA/LevelEnterWnd/m_ButtonPanel/m_StartBtn\nwait-active Canvas/RootA/WorkshopWnd/btn 20s\nkey down space\nwait 1s'
  AFTER=$'expect-active Canvas/RootA/WorkshopWnd\nkey up space'
else SCENE=(); READY="wait-active Canvas/RootA/LevelEnterWnd/m_ButtonPanel 20s"; fi
printf '%s\nlog "fps-mark-begin"\nwait %sf\nlog "fps-mark-end"\n%s\nquit\n' "$READY" "$FRAMES" "$AFTER" > "$WORK/fps.script"
PIN=()
if [ -n "${CPUS:-}" ]; then PIN=(taskset -c "$CPUS"); fi
rates=()
for i in $(seq "$RUNS"); do
  rm -rf "$WORK/data"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy /usr/bin/time -f "%M" -o "$WORK/mem" "${PIN[@]}" \
    "$BIN" "${SCENE[@]}" --data-dir "$WORK/data" --script "$WORK/fps.script" --uncapped --log-level error >/dev/null 2>&1
  rate=$(python3 - "$WORK/data/stampshop.log" "$FRAMES" <<'PY'
import re, sys, datetime
marks = {}
for line in open(sys.argv[1], encoding="utf-8"):
    m = re.match(r"\[(\d+-\d+-\d+ \d+:\d+:\d+\.\d+)\].*script: fps-mark-(begin|end)", line)
    if m: marks[m.group(2)] = datetime.datetime.strptime(m.group(1), "%Y-%m-%d %H:%M:%S.%f")
print("%.1f" % (int(sys.argv[2]) / (marks["end"] - marks["begin"]).total_seconds()))
PY
)
  rates+=("$rate")
  echo "run $i: $rate frames per second, peak memory $(( $(cat "$WORK/mem") / 1024 )) MB"
done
echo "median: $(printf '%s\n' "${rates[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}') frames per second"
