#!/usr/bin/env bash
# The browser build's test (a stage of scripts/test.sh): builds the page with scripts/web.sh
# (from scratch in a clean clone: the libraries too), plays it in headless Chromium over its
# DevTools protocol — splash, level-enter screen, workshop, GO held through level 1 up to the
# level-complete window, then a reload that must find the record (level 2), then GO held by a
# finger (it must punch and vibrate) and the page sent to the background (the level pauses, the
# record is written) — and checks that the download stays small; then the page's own parts
# (browser.py --page-checks: the loader's look over a slow network, failed starts said on the
# page, storage refused and a damaged record said once, /favicon.ico), the page as an app on a
# phone (scripts/web/appchecks.py: installable, offline after the first visit, a new build taken
# up cleanly with the record kept, the browser's gestures refused, sound back after an
# interruption, the screen kept awake in a running level only) and, as figures only, the
# workshop with GO held on a phone's screen against a bare WebGL 2 page of ours (browser.py
# --phone-figures; PHONE_RUNS, default 3, 0 skips them). Prints the figures the README quotes.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
WEB="${WEB_BUILD_DIR:-$ROOT/build-web}"
MAX_DOWNLOAD=$((3 * 1000 * 1000))  # bytes, compressed
MAX_APP_PARTS=20000                 # bytes, compressed: what makes the page an app

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
missing=()
for p in chromium python3-websocket; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web test: installing ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

start=$(date +%s)
"$ROOT/scripts/web.sh" --no-serve
echo "web test: the browser build took $(( $(date +%s) - start )) s"

SITE="$WEB/site"
# What a phone downloads: the page and the files it loads, each as a server compresses it.
# The app's parts (manifest, offline keeper, every icon) are counted whole, though a browser
# fetches only the icons it shows.
compressed() { local n=0 f; for f in "$@"; do n=$((n + $(gzip -9c "$SITE/$f" | wc -c))); done; echo "$n"; }
app_parts=$(compressed manifest.webmanifest sw.js $(cd "$SITE" && ls icons/*.png))
size=$(( $(compressed index.html favicon.ico stampshop.js stampshop.wasm stampshop.data) + app_parts ))
echo "web test: the page with everything it loads is $size bytes compressed (gzip -9), at most $MAX_DOWNLOAD;" \
     "of it the app's parts (manifest, worker, icons) $app_parts, at most $MAX_APP_PARTS"
if [ "$size" -gt "$MAX_DOWNLOAD" ]; then
  echo "web test: FAILED: the download is larger than $MAX_DOWNLOAD bytes" >&2
  exit 1
fi
if [ "$app_parts" -gt "$MAX_APP_PARTS" ]; then
  echo "web test: FAILED: the app's parts are larger than $MAX_APP_PARTS bytes" >&2
  exit 1
fi

/usr/bin/python3 "$ROOT/scripts/web/browser.py" "$SITE" web_level1.script web_record_kept.script web_phone.script \
  --shot-dir "$WEB/shots" --log-dir "$WEB"
/usr/bin/python3 "$ROOT/scripts/web/browser.py" "$SITE" --page-checks --shot-dir "$WEB/shots"
/usr/bin/python3 "$ROOT/scripts/web/appchecks.py" "$SITE" --shot-dir "$WEB/shots"
PHONE_RUNS="${PHONE_RUNS:-3}"
if [ "$PHONE_RUNS" -gt 0 ]; then
  /usr/bin/python3 "$ROOT/scripts/web/browser.py" "$SITE" --phone-figures "$PHONE_RUNS" --shot-dir "$WEB/shots"
fi
