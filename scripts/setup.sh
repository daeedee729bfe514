#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
# Used by scripts/play.sh and scripts/test.sh; BUILD_DIR and BUILD_TYPE may be set by the caller.
# Arguments go to the build (play.sh: --target stampshop). The content generators in tools/ are
# configured too, so that a whole build (test.sh, CI) builds them and checks what they write.
set -euo pipefail

PACKAGES=(build-essential cmake pkg-config
          libsdl2-dev libsdl2-ttf-dev libgl-dev libgl1-mesa-dri libegl-mesa0
          libglm-dev nlohmann-json3-dev libspdlog-dev libcli11-dev libstb-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei python3 python3-fonttools
          clang libclang-rt-14-dev llvm)  # the sanitizer and fuzzing build of scripts/test.sh

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DSTAMPSHOP_BUILD_TOOLS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" "$@"
