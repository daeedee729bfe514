#!/usr/bin/python3
"""Cuts the CJK font down to the characters the game can show, for the browser's download.

Every character of the asset files (tables, layouts, scenes) and of the game's sources (its
strings) is kept, with printable ASCII and the full-width punctuation, so that a text made at
run time from numbers and words of the code is drawn too. Usage:
  fontsubset.py FONT OUT.ttf FOLDER...     (FONT may be a collection: its first face is taken)
"""
import json
import os
import sys

import logging

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = (".json", ".md", ".txt", ".cpp", ".h", ".script")
TEXT_FOLDERS = ["assets", "core", "data", "ui", "workshop", "screens", "app", "engine"]
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def characters(folders):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update(chr(c) for c in range(0x3000, 0x3020))  # CJK punctuation
    chars.update(chr(c) for c in range(0xFF01, 0xFF5F))  # full-width forms
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                    text = f.read()
                chars.update(ch for ch in text if ch >= " ")
                if name.endswith(".json"):
                    chars.update(ch for ch in json_strings(text) if ch >= " ")  # \u escapes decoded
    return chars


def json_strings(text):
    """Every string (keys and values) of a JSON document, as one text; "" if it does not parse."""
    try:
        doc = json.loads(text)
    except ValueError:
        return ""
    out = []
    stack = [doc]
    while stack:
        node = stack.pop()
        if isinstance(node, str):
            out.append(node)
        elif isinstance(node, dict):
            out.extend(node.keys())
            stack.extend(node.values())
        elif isinstance(node, list):
            stack.extend(node)
    return "".join(out)


def main(argv):
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops on purpose are no news
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    source, out = argv[1], argv[2]
    folders = argv[3:] or [os.path.join(ROOT, f) for f in TEXT_FOLDERS]
    font = TTCollection(source).fonts[0] if source.endswith(".ttc") else TTFont(source)
    cmap = font.getBestCmap()
    wanted = characters(folders)
    present = sorted(ord(c) for c in wanted if ord(c) in cmap)
    options = subset.Options()
    options.hinting = False          # small text is drawn unhinted (as FreeType's light mode would)
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    sub = subset.Subsetter(options)
    sub.populate(unicodes=present)
    sub.subset(font)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    font.save(out)
    print(f"fontsubset: {len(present)} characters ({len(wanted) - len(present)} the font does not have) "
          f"in {out}, {os.path.getsize(out)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
