#!/usr/bin/python3
"""Copies the page's icons (painted by tools/artgen into assets/Textures/Page) for the site, each
cut to a small palette without dithering: flat cartoon colours keep their look, and the three
together stay a few kilobytes (a phone fetches them with the manifest).

  pageicons.py SRC_FOLDER OUT_FOLDER
"""
import os
import shutil
import subprocess
import sys

# Colours per icon: the large one is seen big only on a splash, where its gradient may band a little.
COLOURS = {"icon_192.png": 48, "icon_512.png": 32, "icon_maskable_192.png": 48}


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    src, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    tool = shutil.which("pngquant")
    for name, colours in COLOURS.items():
        source, target = os.path.join(src, name), os.path.join(out, name)
        if not os.path.isfile(source):
            raise SystemExit(f"pageicons.py: {source} is missing (tools/artgen paints it)")
        shutil.copyfile(source, target)
        if tool:
            subprocess.run([tool, str(colours), "--nofs", "--speed", "1", "--strip", "--force",
                            "--skip-if-larger", "--output", target, "--", source],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for name in os.listdir(out):
        if name not in COLOURS:
            os.remove(os.path.join(out, name))  # an icon no longer made


if __name__ == "__main__":
    main()
