#!/usr/bin/env bash
# Builds the game (installing what is missing) and starts it. Arguments go to the game,
# for example: scripts/play.sh --headless --seconds 20
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh" --target stampshop
exec "${BUILD_DIR:-$ROOT/build}/app/stampshop" "$@"
