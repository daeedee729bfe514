#!/usr/bin/python3
"""Checks that the browser's cut-down font draws every text of the game's tables and layouts.

  fontcheck.py SOURCE_FONT [PACKED_FONT]

Without PACKED_FONT the font is cut here exactly as the browser build cuts it (fontsubset.py).
Every string of assets/Config (the tables) and of assets/UI, assets/Scenes and assets/Canvas.json
(the layouts) is read as JSON, and each of its characters must be in the packed font's
character map. A character the full font lacks as well is reported apart: no build can draw it.
"""
import json
import os
import sys
import tempfile

from fontTools.ttLib import TTCollection, TTFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fontsubset  # noqa: E402

ASSETS = os.path.join(fontsubset.ROOT, "assets")
LAYOUTS = ["Config", "UI", "Scenes", "Canvas.json"]


def texts():
    """(file, JSON path, string) for every string value of the tables and layouts."""
    for entry in LAYOUTS:
        path = os.path.join(ASSETS, entry)
        files = [path] if os.path.isfile(path) else [
            os.path.join(r, f) for r, _, fs in os.walk(path) for f in fs if f.endswith(".json")]
        for file in sorted(files):
            with open(file, encoding="utf-8") as f:
                doc = json.load(f)
            stack = [("", doc)]
            while stack:
                where, node = stack.pop()
                if isinstance(node, str):
                    yield os.path.relpath(file, ASSETS), where, node
                elif isinstance(node, dict):
                    stack.extend((f"{where}/{k}", v) for k, v in node.items())
                elif isinstance(node, list):
                    stack.extend((f"{where}[{i}]", v) for i, v in enumerate(node))


def cmap_of(path):
    font = TTCollection(path).fonts[0] if path.endswith(".ttc") else TTFont(path)
    return set(font.getBestCmap())


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    source = argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        packed = argv[2] if len(argv) == 3 else os.path.join(tmp, "stampshop.ttf")
        if len(argv) == 2 and fontsubset.main(["fontsubset.py", source, packed]) != 0:
            return 1
        have, full = cmap_of(packed), cmap_of(source)
    missing, undrawable, count = [], [], 0
    for file, where, text in texts():
        count += 1
        lost = sorted({c for c in text if c >= " " and ord(c) not in have})
        if not lost:
            continue
        (undrawable if all(ord(c) not in full for c in lost) else missing).append((file, where, text, lost))
    for kind, found in (("the packed font cannot draw", missing), ("no font here can draw", undrawable)):
        for file, where, text, lost in found[:40]:
            print(f"fontcheck: {file} {where}: \"{text[:60]}\": {kind} {' '.join(f'{c} U+{ord(c):04X}' for c in lost)}")
    print(f"fontcheck: {count} texts of the tables and layouts, {len(missing)} the packed font cannot draw, "
          f"{len(undrawable)} with characters no font here has")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
