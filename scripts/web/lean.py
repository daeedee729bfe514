#!/usr/bin/python3
"""Copies a page file for the site without its comment lines: whole lines of `//` comments in
scripts and `/* ... */` blocks that take whole lines in styles. The source keeps its comments;
a phone downloads only what runs. Comments at the end of a line of code are left as they are.

  lean.py SOURCE TARGET
"""
import re
import sys

_BLOCK = re.compile(r"^[ \t]*/\*.*?\*/[ \t]*\n", re.S | re.M)
_LINE = re.compile(r"^[ \t]*//[^\n]*\n", re.M)


def lean(text):
    return _LINE.sub("", _BLOCK.sub("", text))


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as f:
        text = lean(f.read())
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
