#!/usr/bin/env bash
# Builds the picture generator and repaints every picture into assets/Textures, plus the review
# sheet tools/artgen/contact_sheet.png. Extra arguments go to the generator (e.g. --only JinDu/).
# Needs g++ and Debian's libstb-dev.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
SRC="$ROOT/tools/artgen"
OUT="${ARTGEN_BUILD_DIR:-$ROOT/build-artgen}"
mkdir -p "$OUT"
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Wshadow=local -o "$OUT/artgen" "$SRC"/*.cpp -lstb
"$OUT/artgen" "$ROOT/assets/Textures" --sheet "$SRC/contact_sheet.png" "$@"
