#!/usr/bin/env bash
# Measures the real backend from outside the game: frames per second, peak resident memory and
# launch times, in a window on Mesa's software OpenGL, frame-rate cap off. A script waits until the
# screen is up, logs a mark, lets N frames pass and logs another; the rate comes from the two
# marks' times in the game's log file.
#   scripts/measure_fps.sh level-enter [frames] [runs]   the level-enter screen (from a new player)
#   scripts/measure_fps.sh workshop [frames] [runs]      the workshop of level 1 with GO held (the
#                                                        press cycling, the board sliding)
#   scripts/measure_fps.sh demo [frames] [runs]          the engine demo scene
#   scripts/measure_fps.sh --vs-reference SCREEN [frames] [runs]
#       each run also runs bench/gl_reference (a bare window that clears and draws one
#       full-screen textured quad, same frame loop) just before the game, so that a noisy machine
#       slows both alike; prints per run and as medians: both rates, their ratio, both memories
#       and the game's memory over the reference's.
#   scripts/measure_fps.sh --vs-reference launch [runs]
#       launch to the first drawn frame (game and reference), and launch to the first frame of
#       the level-enter screen less the splash animation's length (the wait the game makes on
#       purpose); medians of the runs (10 by default).
# The window: the X display in DISPLAY, else a private Xvfb started here (when installed), else
# SDL's offscreen driver (whose swaps do not wait for the drawing: rates are then too high).
# Pinned to the cores in CORES (default 0,1: two cores, as the goals are set for). WINDOW=WxH
# sizes both windows (default 540x960; 1080x1920 for a phone's pixels). QUALITY=1 (高清) or 2 (流畅)
# starts each run from a record with that picture quality chosen (default: none chosen, the
# screen's pixel count picks). Each line of figures ends with the load of the machine (the
# one-minute load average) as the run ended.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
BIN="$BUILD/app/stampshop"
REF="$BUILD/bench/gl_reference"
CORES="${CORES:-0,1}"
WINDOW="${WINDOW:-540x960}"
QUALITY="${QUALITY:-}"
VS=0
if [ "${1:-}" = --vs-reference ]; then VS=1; shift; fi
WHAT="${1:-level-enter}"
if [ "$WHAT" = launch ]; then RUNS="${2:-10}"; FRAMES=0; else FRAMES="${2:-600}"; RUNS="${3:-5}"; fi
if [ "$VS" = 1 ] && [ ! -x "$REF" ]; then echo "no $REF: build the target gl_reference" >&2; exit 1; fi
WORK="$(mktemp -d)"
XVFB_PID=""
cleanup() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

if [ -n "${DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=x11
elif command -v Xvfb >/dev/null; then
  for n in $(seq 90 120); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { DISP=":$n"; break; }; done
  Xvfb "$DISP" -screen 0 "$(awk -F x '{printf "%dx%d", ($1 > 1280 ? $1 : 1280), ($2 > 1024 ? $2 : 1024)}' <<< "$WINDOW")x24" \
    -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISP#:}" ] && break; sleep 0.1; done
  export DISPLAY="$DISP" SDL_VIDEODRIVER=x11
else
  echo "no X display and no Xvfb: SDL's offscreen driver, whose rates run high" >&2
  export SDL_VIDEODRIVER=offscreen
fi
export SDL_AUDIODRIVER=dummy

PANEL="Canvas/RootA/LevelEnterWnd/m_ButtonPanel"
case "$WHAT" in
  demo) SCENE=(--scene demo); READY="wait 30f" ;;
  level-enter) SCENE=(); READY="wait-active $PANEL 20s" ;;
  workshop) SCENE=()
    READY="wait-active $PANEL 20s
wait 0.5s
click $PANEL/m_StartBtn
wait-active Canvas/RootA/WorkshopWnd/btn 10s
key down space
wait 1s" ;;
  launch) SCENE=() ;;
  *) echo "unknown screen: $WHAT (level-enter, workshop, demo, launch)" >&2; exit 2 ;;
esac
if [ "$WHAT" = launch ]; then
  # The level-enter window's first frame (its button panel comes later, after the bus arrives).
  printf 'wait 1f\nlog "mark-first-frame"\nwait-active Canvas/RootA/LevelEnterWnd 20s\nlog "mark-level-enter"\nquit\n' > "$WORK/run.script"
else
  printf '%s\nlog "mark-begin"\nwait %sf\nlog "mark-end"\nquit\n' "$READY" "$FRAMES" > "$WORK/run.script"
fi

# Seconds between log marks (or from an epoch time to a mark) in the game's log.
marks() {
  python3 - "$WORK/data/stampshop.log" "$@" <<'PY'
import datetime, re, sys
times = {}
for line in open(sys.argv[1], encoding="utf-8"):
    m = re.match(r"\[(\d+-\d+-\d+ \d+:\d+:\d+\.\d+)\].*script: mark-([a-z-]+)", line)
    if m: times[m.group(2)] = datetime.datetime.strptime(m.group(1), "%Y-%m-%d %H:%M:%S.%f").timestamp()
def at(name):
    return float(name[1:]) if name.startswith("@") else times[name]
print(" ".join("%.4f" % (at(b) - at(a)) for a, b in zip(sys.argv[2::2], sys.argv[3::2])))
PY
}
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
# "median M (min A, max B)" of the values.
series() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {printf "%s (min %s, max %s)", (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2, a[1], a[NR]}'; }
load() { cut -d' ' -f1 /proc/loadavg; }
now() { date +%s.%N; }
run_game() {
  rm -rf "$WORK/data"
  if [ -n "$QUALITY" ]; then mkdir -p "$WORK/data" && echo "{\"Quality\": $QUALITY}" > "$WORK/data/player.dt"; fi
  taskset -c "$CORES" /usr/bin/time -f "%M" -o "$WORK/mem" \
    "$BIN" "${SCENE[@]}" --window "$WINDOW" --data-dir "$WORK/data" --script "$WORK/run.script" --uncapped --log-level error \
    >/dev/null 2>&1
}
run_ref() {
  taskset -c "$CORES" /usr/bin/time -f "%M" -o "$WORK/refmem" "$REF" "$1" 30 "$WINDOW" > "$WORK/ref.out"
}

if [ "$WHAT" = launch ]; then
  SPLASH=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["animations"]["animation"]["duration"])' \
             "$ROOT/assets/Skeletons/Splash.json")
  refs=(); firsts=(); enters=()
  for i in $(seq "$RUNS"); do
    start=$(now); run_ref 1
    ref=$(awk -v s="$start" '/^first-frame/ {printf "%.4f", $2 - s}' "$WORK/ref.out")
    start=$(now); run_game
    read -r first enter <<< "$(marks "@$start" first-frame "@$start" level-enter)"
    enter=$(awk -v e="$enter" -v s="$SPLASH" 'BEGIN {printf "%.4f", e - s}')
    refs+=("$ref"); firsts+=("$first"); enters+=("$enter")
    echo "run $i: reference first frame ${ref} s; game first frame ${first} s, level-enter less the ${SPLASH} s splash ${enter} s"
  done
  echo "median: reference first frame $(median "${refs[@]}") s; game first frame $(median "${firsts[@]}") s;" \
       "level-enter less the splash $(median "${enters[@]}") s"
  exit 0
fi

rates=(); refRates=(); ratios=(); mems=(); refMems=(); overs=(); loads=()
echo "$WHAT in a ${WINDOW} window${QUALITY:+, quality $QUALITY,} on cores $CORES of $(nproc); load before the series $(load)"
for i in $(seq "$RUNS"); do
  line="run $i:"
  if [ "$VS" = 1 ]; then
    run_ref "$FRAMES"
    ref=$(awk '/^fps/ {print $2}' "$WORK/ref.out"); refMem=$(( $(cat "$WORK/refmem") / 1024 ))
    refRates+=("$ref"); refMems+=("$refMem")
    line="$line reference $ref fps, $refMem MB;"
  fi
  run_game
  rate=$(awk -v f="$FRAMES" -v s="$(marks begin end)" 'BEGIN {printf "%.1f", f / s}')
  mem=$(( $(cat "$WORK/mem") / 1024 ))
  rates+=("$rate"); mems+=("$mem")
  line="$line $WHAT $rate fps, peak memory $mem MB"
  if [ "$VS" = 1 ]; then
    ratio=$(awk -v a="$rate" -v b="$ref" 'BEGIN {printf "%.3f", a / b}')
    ratios+=("$ratio"); overs+=("$(( mem - refMem ))")
    line="$line; ratio $ratio, memory over the reference $(( mem - refMem )) MB"
  fi
  loads+=("$(load)")
  echo "$line; load $(load)"
done
echo "median: $WHAT $(median "${rates[@]}") frames per second, peak memory $(median "${mems[@]}") MB"
echo "series: $WHAT frames per second $(series "${rates[@]}"); peak memory $(series "${mems[@]}") MB"
if [ "$VS" = 1 ]; then
  echo "median: reference $(median "${refRates[@]}") frames per second, peak memory $(median "${refMems[@]}") MB"
  echo "median: ratio to the reference $(median "${ratios[@]}"), memory over the reference $(median "${overs[@]}") MB"
  echo "series: ratio to the reference $(series "${ratios[@]}"); memory over the reference $(series "${overs[@]}") MB"
fi
echo "series: load (one-minute average, after each run) $(series "${loads[@]}")"
