#!/usr/bin/env bash
# Plays many levels in a row headless and watches the game: errors, sanitizer reports, leaks and
# resident memory level by level.
#
#   scripts/soak.sh [--build DIR] [--seed N] [--keep DIR] [--script-only] LEVELS
#
# --build DIR    the build folder whose app/stampshop plays (default: build). A sanitizer build
#                (build-sanitize) reports its errors and leaks into the same summary.
# --seed N       the game's seed (default 1)
# --keep DIR     play in this data folder and keep it (default: a fresh temporary one, removed);
#                a second run on it plays on from the level the first one reached
# --script-only  print the script for LEVELS levels and stop
#
# Each level: the order button of the level-enter window, the workshop, GO held with the space
# bar (1.25 s down, 0.25 s up, as a player taps through boards) until the level-complete window
# opens, its continue button once it is shown, and back to the level-enter window. The resident
# memory of each level is the game's own "figures: level N won, ..., resident R" line; the shell
# also samples /proc for the peak. The last lines are the summary; the status is 0 only when every
# level was played, the game ended normally and nothing was reported (no error line, no sanitizer
# report, no leak).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"; SEED=1; KEEP=""; SCRIPT_ONLY=0
while [ $# -gt 1 ]; do
  case "$1" in
    --build) BUILD="$2"; shift 2 ;;
    --seed) SEED="$2"; shift 2 ;;
    --keep) KEEP="$2"; shift 2 ;;
    --script-only) SCRIPT_ONLY=1; shift ;;
    *) echo "soak.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
LEVELS="${1:?usage: scripts/soak.sh [options] LEVELS}"
[[ "$LEVELS" =~ ^[1-9][0-9]*$ ]] || { echo "soak.sh: LEVELS must be a whole number, not $LEVELS" >&2; exit 2; }

ENTER=Canvas/RootA/LevelEnterWnd/m_ButtonPanel/m_StartBtn
WORKSHOP=Canvas/RootA/WorkshopWnd
# The continue button is m_BtnRec, shown after the packing and the unlock step; m_Button there is
# the mute switch.
COMPLETE=Canvas/RootA/LevelComWnd
CONTINUE=$COMPLETE/m_BtnRec

emit_script() {
  cat <<EOF
# $LEVELS levels in a row (scripts/soak.sh)
wait-log "/progress=1" 30s
repeat $LEVELS
  wait-active $ENTER 60s
  click $ENTER
  wait-active $WORKSHOP/btn 10s
  until-active $COMPLETE 600s
    key down space
    wait 1.25s
    key up space
    wait 0.25s
  end
  wait-active $CONTINUE 60s
  click $CONTINUE
  wait-active Canvas/RootA/LevelEnterWnd 5s
end
wait-active $ENTER 60s
wait 30s
quit
EOF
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

WON='figures: level [0-9]* won'
seen=0; peak=0
report() {  # each level won since the last look, with the game's own reading
  local line
  while IFS= read -r line; do
    seen=$((seen + 1))
    echo "level $seen: resident ${line##*resident }, $(elapsed) s"
  done < <(grep "$WON" "$OUT" | tail -n +$((seen + 1)))
}
while kill -0 "$pid" 2>/dev/null; do
  now=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
  [ "${now:-0}" -gt "$peak" ] && peak=$now
  report
  sleep 0.05
done
set +e; wait "$pid"; status=$?; set -e
report
wall=$(elapsed)

resident() { grep "$WON" "$OUT" | sed -n "${1}p" | sed 's/.*resident //'; }
errors=$(grep -c '^\[[0-9:.]*\] error ' "$OUT" || true)
reports=$(grep -cE 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:' "$OUT" || true)
leaks=$(grep -cE '^(Direct|Indirect) leak of' "$OUT" || true)
played=$(grep -c "$WON" "$OUT" || true)
failure=$(grep -m1 '^script:[0-9]*:' "$OUT" || true)

echo "---"
[ -n "$failure" ] && echo "script failed: $failure"
if [ "$errors" != 0 ] || [ "$reports" != 0 ]; then
  grep -E '^\[[0-9:.]*\] error |ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:' "$OUT" | head -20
fi
at10="n/a"; [ "$played" -ge 10 ] && at10="$(resident 10)"
last="n/a"; [ "$played" -ge 1 ] && last="$(resident "$played")"
echo "levels played: $played of $LEVELS; exit status $status; error lines: $errors; sanitizer reports: $reports; leaks: $leaks"
echo "resident memory: at level 10 $at10, at level $played $last, peak sampled $((peak / 1024)) MiB"
echo "wall time: $wall s; $(grep -m1 '^stampshop: ' "$OUT" || echo 'the game printed no frame count')"
[ "$played" = "$LEVELS" ] && [ "$status" = 0 ] && [ "$errors" = 0 ] && [ "$reports" = 0 ] && [ "$leaks" = 0 ]
