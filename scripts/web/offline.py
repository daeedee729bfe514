#!/usr/bin/python3
"""Writes the page's offline keeper (sw.js) for one build of the site.

  offline.py WORKER_TEMPLATE SITE_DIR

The worker keeps every file the game needs to start (the page, its script, the wasm, the data,
the manifest; not the icons, which a home screen keeps itself) under a cache named after the
build's content hash: the SHA-256 of each file, and of the list. Run it after every other file of the site is in place; a build that
changes any of them gets a new worker, and so a new cache.
"""
import hashlib
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from lean import lean  # noqa: E402

KEPT = ["index.html", "favicon.ico", "manifest.webmanifest", "stampshop.js", "stampshop.wasm", "stampshop.data"]


def kept_files(site):
    return list(KEPT)


def write_worker(template, site):
    sums = {}
    for path in kept_files(site):
        full = os.path.join(site, path)
        if not os.path.isfile(full):
            raise SystemExit(f"offline.py: {full} is missing; the site is not complete")
        with open(full, "rb") as f:
            sums[path] = hashlib.sha256(f.read()).hexdigest()
    listing = "".join(f"{p} {s}\n" for p, s in sorted(sums.items()))
    build = hashlib.sha256(listing.encode()).hexdigest()[:16]
    with open(template, encoding="utf-8") as f:
        text = lean(f.read())
    if "@BUILD@" not in text or "@FILES@" not in text:
        raise SystemExit(f"offline.py: {template} has no @BUILD@ or @FILES@ to fill in")
    text = text.replace("@BUILD@", build).replace("@FILES@", json.dumps(sums, indent=2, sort_keys=True))
    out = os.path.join(site, "sw.js")
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(out + ".tmp", out)
    return build


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    build = write_worker(sys.argv[1], sys.argv[2])
    print(f"offline.py: build {build}")


if __name__ == "__main__":
    main()
