#!/usr/bin/env bash
# Plays many levels in a row headless and watches the game: errors, sanitizer reports, leaks and
# resident memory level by level.
#
#   scripts/soak.sh [--build DIR] [--reps N] [--seed N] [--keep DIR] [--script-only] LEVELS
#
# --build DIR    the build folder whose app/stampshop plays (default: build). A sanitizer build
#                (build-sanitize) reports its errors and leaks into the same summary.
# --reps N       GO cadences per level (default 60: 90 s of game time, more than the longest
#                level needs); the ones after the level is won fall on the level-complete window,
#                where the space key does nothing.
# --seed N       the game's seed (default 1)
# --keep DIR     play in this data folder and keep it (default: a fresh temporary one, removed)
# --script-only  print the script for LEVELS levels and stop
#
# Each level: the order button of the level-enter window, the workshop, GO held with the space
# bar (1.25 s down, 0.25 s up, as a player taps through boards), the level-complete window's
# continue button once it is shown, and back to the level-enter window. The resident memory is
# read from /proc at each level's end (the script logs "script: level N done").
# The last lines are the summary; the status is 0 only when every level was played, the game
# ended normally and nothing was reported (no error line, no sanitizer report, no leak).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"; REPS=60; SEED=1; KEEP=""; SCRIPT_ONLY=0
while [ $# -gt 1 ]; do
  case "$1" in
    --build) BUILD="$2"; shift 2 ;;
    --reps) REPS="$2"; shift 2 ;;
    --seed) SEED="$2"; shift 2 ;;
    --keep) KEEP="$2"; shift 2 ;;
    --script-only) SCRIPT_ONLY=1; shift ;;
    *) echo "soak.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
LEVELS="${1:?usage: scripts/soak.sh [options] LEVELS}"
[[ "$LEVELS" =~ ^[1-9][0-9]*$ ]] || { echo "soak.sh: LEVELS must be a whole number, not $LEVELS" >&2; exit 2; }
[[ "$REPS" =~ ^[1-9][0-9]*$ ]] || { echo "soak.sh: --reps must be a whole number, not $REPS" >&2; exit 2; }

ENTER=Canvas/RootA/LevelEnterWnd/m_ButtonPanel/m_StartBtn
WORKSHOP=Canvas/RootA/WorkshopWnd
# The continue button is m_BtnRec, shown after the unlock step; m_Button there is the mute switch.
CONTINUE=Canvas/RootA/LevelComWnd/m_BtnRec

emit_script() {
  echo "# $LEVELS levels in a row, $REPS GO cadences each (scripts/soak.sh)"
  echo "wait-log \"/progress=1\" 30s"
  local level rep
  for ((level = 1; level <= LEVELS; level++)); do
    echo "wait-active $ENTER 60s"
    echo "click $ENTER"
    echo "wait-active $WORKSHOP 10s"
    echo "wait-active $WORKSHOP/btn 10s"
    for ((rep = 0; rep < REPS; rep++)); do
      printf 'key down space\nwait 1.25s\nkey up space\nwait 0.25s\n'
    done
    echo "wait-active $CONTINUE 30s"
    echo "log \"level $level done\""
    echo "click $CONTINUE"
  done
  echo "wait-active $ENTER 60s"
  echo "wait 30s"  # a little wall time for the last level's reading
  echo "quit"
}

if [ "$SCRIPT_ONLY" = 1 ]; then emit_script; exit 0; fi

GAME="$BUILD/app/stampshop"
[ -x "$GAME" ] || { echo "soak.sh: no game at $GAME (build it first)" >&2; exit 2; }
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
DATA="${KEEP:-$WORK/data}"
mkdir -p "$DATA"
emit_script > "$WORK/soak.script"

# Sanitizer builds: leaks are reported at the end, the GL driver's own ones suppressed.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/tests/sanitizer/lsan.supp}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

OUT="$WORK/out.txt"
start=$(date +%s%N)
elapsed() { awk -v a="$start" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }'; }
"$GAME" --headless --data-dir "$DATA" --seed "$SEED" --log-level info --script "$WORK/soak.script" > "$OUT" 2>&1 &
pid=$!

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
declare -a rss
seen=0; peak=0; now=0
# Each level whose end was logged since the last look gets the latest reading.
catch_up() {
  local done_
  done_=$(grep -c '^\[.*\] info script: level [0-9]* done$' "$OUT" || true)
  while [ "$seen" -lt "$done_" ]; do
    seen=$((seen + 1)); rss[$seen]=$now
    echo "level $seen: $((now / 1024)) MB resident, $(elapsed) s"
  done
}
while kill -0 "$pid" 2>/dev/null; do
  # A game that has just ended has no status left: its last reading stands.
  reading=$(rss_kb "$pid"); [ "${reading:-0}" -gt 0 ] && now=$reading
  [ "$now" -gt "$peak" ] && peak=$now
  catch_up
  sleep 0.02
done
set +e; wait "$pid"; status=$?; set -e
catch_up
wall=$(elapsed)

errors=$(grep -c '^\[[0-9:.]*\] error ' "$OUT" || true)
reports=$(grep -cE 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:' "$OUT" || true)
leaks=$(grep -cE '^(Direct|Indirect) leak of' "$OUT" || true)
played=$(grep -c '^\[.*\] info script: level [0-9]* done$' "$OUT" || true)
failure=$(grep -m1 '^script:[0-9]*:' "$OUT" || true)

echo "---"
[ -n "$failure" ] && echo "script failed: $failure"
if [ "$errors" != 0 ] || [ "$reports" != 0 ]; then
  grep -E '^\[[0-9:.]*\] error |ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:' "$OUT" | head -20
fi
at10="n/a"; [ "$played" -ge 10 ] && at10="$((rss[10] / 1024)) MB"
last="n/a"; [ "$played" -ge 1 ] && last="$((rss[$played] / 1024)) MB"
echo "levels played: $played of $LEVELS; exit status $status; error lines: $errors; sanitizer reports: $reports; leaks: $leaks"
echo "resident memory: at level 10 $at10, at the last level $last, peak $((peak / 1024)) MB"
echo "wall time: $wall s; $(grep -m1 '^stampshop: ' "$OUT" || echo 'the game printed no frame count')"
[ "$played" = "$LEVELS" ] && [ "$status" = 0 ] && [ "$errors" = 0 ] && [ "$reports" = 0 ] && [ "$leaks" = 0 ]
