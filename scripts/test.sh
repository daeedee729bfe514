#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test, then the same under the
# sanitizers with the fuzz targets.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
cd "${BUILD_DIR:-$ROOT/build}"
ctest --output-on-failure -j "$(nproc)" --timeout 600

# Then the game in a browser: the browser build (in build-web/) played in headless Chromium.
# WEB=0 skips it.
if [ "${WEB:-1}" != 0 ]; then
  "$ROOT/scripts/web/test.sh"
fi

# Then everything again with Clang under the address and undefined-behaviour sanitizers, in a
# second folder, with the fuzz targets (each fuzzes a few seconds as a test). SANITIZE=0 skips it.
if [ "${SANITIZE:-1}" != 0 ] && ! command -v clang++ >/dev/null; then
  echo "test.sh: no clang++, so no sanitizer build and no fuzzing"
elif [ "${SANITIZE:-1}" != 0 ]; then
  SAN_DIR="${SANITIZE_BUILD_DIR:-$ROOT/build-sanitize}"
  cmake -S "$ROOT" -B "$SAN_DIR" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTAMPSHOP_SANITIZE=address,undefined -DSTAMPSHOP_FUZZ=ON \
    -DSTAMPSHOP_BUILD_BENCH=OFF -DSTAMPSHOP_BUILD_TOOLS=ON >/dev/null
  cmake --build "$SAN_DIR" -j "$(nproc)"
  cd "$SAN_DIR"
  ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizer/lsan.supp" \
    ctest --output-on-failure -j "$(nproc)" --timeout 600
fi
