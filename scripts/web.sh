#!/usr/bin/env bash
# The game in a browser: installs the Debian packages it needs, builds SDL2, FreeType and SDL2_ttf
# for WebAssembly from Debian's source packages (once, into build-web/deps), builds the game to
# stampshop.js/.wasm with its assets packed, and serves the page on localhost.
#
#   scripts/web.sh               build, then serve on http://localhost:8080/
#   scripts/web.sh --lan         serve on this machine's network address (for a phone on the same network)
#   scripts/web.sh --no-serve    build only (the test does this)
#   scripts/web.sh --port 9000   another port
#
# WEB_BUILD_DIR moves the build folder (default build-web/ in the repository).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WEB="${WEB_BUILD_DIR:-$ROOT/build-web}"
JOBS="${JOBS:-$(nproc)}"
SERVE=1 LAN=0 PORT=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --lan) LAN=1 ;;
    --no-serve) SERVE=0 ;;
    --port) PORT="$2"; shift ;;
    *) echo "web.sh: unknown option $1 (--lan, --no-serve, --port N)" >&2; exit 2 ;;
  esac
  shift
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# --- Debian packages --------------------------------------------------------------------------
PACKAGES=(emscripten node-acorn cmake ninja-build dpkg-dev python3 python3-fonttools pngquant
          fonts-wqy-microhei libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libstb-dev)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten finds its JavaScript tools' modules only through NODE_PATH. Its library
# cache comes built (with the wasm-exceptions variants the game links), so nothing is added to it.
export NODE_PATH=/usr/share/nodejs

# --- Libraries from Debian's source packages ----------------------------------------------------
DEPS="$WEB/deps"
SRC="$DEPS/src"
PREFIX="$DEPS/prefix"
mkdir -p "$SRC" "$PREFIX"

have_sources() { apt-get source --print-uris libsdl2 >/dev/null 2>&1; }
if ! have_sources; then
  # The same suites as the binary packages, as source: from the deb822 file or the old list.
  list=/etc/apt/sources.list.d/stampshop-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $SUDO tee "$list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $SUDO tee "${list%.sources}.list" >/dev/null
  fi
  $SUDO apt-get update
fi

fetch_source() {  # package, folder glob
  local pkg="$1"
  if ! compgen -G "$SRC/$2" >/dev/null; then
    (cd "$SRC" && apt-get source "$pkg" >/dev/null)
  fi
  compgen -G "$SRC/$2" | head -1
}

build_lib() {  # name, source folder, cmake options...
  local name="$1" dir="$2"
  shift 2
  [ -f "$DEPS/$name.done" ] && return 0
  echo "web.sh: building $name from $(basename "$dir")"
  rm -rf "$DEPS/build-$name"
  emcmake cmake -S "$dir" -B "$DEPS/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DBUILD_SHARED_LIBS=OFF "$@" >"$DEPS/$name.log" 2>&1 ||
    { tail -30 "$DEPS/$name.log"; exit 1; }
  cmake --build "$DEPS/build-$name" -j "$JOBS" >>"$DEPS/$name.log" 2>&1 || { tail -30 "$DEPS/$name.log"; exit 1; }
  cmake --install "$DEPS/build-$name" >>"$DEPS/$name.log" 2>&1 || { tail -30 "$DEPS/$name.log"; exit 1; }
  touch "$DEPS/$name.done"
}

SDL_SRC="$(fetch_source libsdl2 'libsdl2-2.*')"
FT_SRC="$(fetch_source freetype 'freetype-2.*')"
TTF_SRC="$(fetch_source libsdl2-ttf 'libsdl2-ttf-2.*')"

build_lib sdl2 "$SDL_SRC" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
build_lib freetype "$FT_SRC" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build_lib sdl2_ttf "$TTF_SRC" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
  -DSDL2TTF_INSTALL=ON -DSDL2_DIR="$PREFIX/lib/cmake/SDL2" \
  -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2" -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" \
  -DCMAKE_FIND_ROOT_PATH="$PREFIX"

# The header-only libraries, from the host's Debian packages, in a folder of their own (the
# host's /usr/include holds the host's C library, which must not be seen).
HEADERS="$DEPS/headers"
mkdir -p "$HEADERS"
for h in glm nlohmann spdlog fmt CLI stb; do
  ln -sfn "/usr/include/$h" "$HEADERS/$h"
done

# --- The game -----------------------------------------------------------------------------------
emcmake cmake -S "$ROOT" -B "$WEB/game" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DSTAMPSHOP_BUILD_TESTS=OFF -DSTAMPSHOP_BUILD_BENCH=OFF -DSTAMPSHOP_BUILD_TOOLS=OFF \
  -DSTAMPSHOP_WEB_DEPS="$DEPS" -DSTAMPSHOP_WEB_SITE="$WEB/site" >/dev/null
cmake --build "$WEB/game" -j "$JOBS" --target stampshop_site

if [ "$SERVE" = 1 ]; then
  HOST=127.0.0.1
  if [ "$LAN" = 1 ]; then
    # The address this machine reaches the network with (a UDP "connection" sends nothing).
    HOST="$(/usr/bin/python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.connect(("192.0.2.1", 9)); print(s.getsockname()[0])')"
    echo "web.sh: open http://$HOST:$PORT/ on a phone on the same network"
  fi
  exec /usr/bin/python3 "$ROOT/scripts/web/serve.py" "$WEB/site" --bind "$HOST" --port "$PORT"
fi
