#!/usr/bin/env bash
# Fuzzes one target: fuzz/run.sh BUILD_DIR TARGET SECONDS [more libFuzzer options]
# The corpus is BUILD_DIR/fuzz-corpus/TARGET (kept between runs), seeded each time from our own
# malformed cases (fuzz/seeds/json and fuzz/seeds/TARGET) and the shipped files the loader reads.
# A crash, a leak, a hang (over 20 s for one input) or an out-of-memory ends the run non-zero and
# leaves the input as BUILD_DIR/fuzz-corpus/TARGET-crash-*. The last lines are libFuzzer's figures.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(dirname "$HERE")"
BUILD="$1"; TARGET="$2"; SECONDS_="$3"; shift 3
BIN="$BUILD/fuzz/fuzz_$TARGET"
CORPUS="$BUILD/fuzz-corpus/$TARGET"
SEEDS="$BUILD/fuzz-corpus/$TARGET-seeds"
mkdir -p "$CORPUS"
rm -rf "$SEEDS"; mkdir -p "$SEEDS"

seed() {  # copies files into the seed folder, flat, named after their path
  local f
  for f in "$@"; do
    [ -f "$f" ] || continue
    cp "$f" "$SEEDS/$(echo "${f#$ROOT/}" | tr '/' '_')"
  done
}
shopt -s nullglob globstar
seed "$HERE"/seeds/json/* "$HERE/seeds/$TARGET"/*
case "$TARGET" in
  tables) seed "$ROOT"/assets/Config/*.json ;;
  record) ;;
  scene) seed "$ROOT"/assets/Scenes/*.json ;;
  template) seed "$ROOT"/assets/Model/**/*.json "$ROOT"/assets/Canvas.json "$ROOT"/assets/EventSystem.json ;;
  layout) seed "$ROOT"/assets/UI/Windows/*.json ;;
  script) seed "$ROOT"/scripts/automation/*.script ;;
  documents) seed "$ROOT"/assets/Animations/**/*.json "$ROOT"/assets/Skeletons/**/*.json "$ROOT"/assets/Materials/**/*.json ;;
  *) echo "run.sh: no target $TARGET" >&2; exit 2 ;;
esac

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$BIN" -max_total_time="$SECONDS_" -timeout=20 -rss_limit_mb=2560 -max_len=65536 -seed=1 \
  -print_final_stats=1 -artifact_prefix="$BUILD/fuzz-corpus/$TARGET-" "$@" "$CORPUS" "$SEEDS"
