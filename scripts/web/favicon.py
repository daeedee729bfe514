#!/usr/bin/python3
"""Makes the page's /favicon.ico from the app icon: the PNG itself in an icon file (browsers read
PNG-compressed icons), made small with pngquant where it is installed.

  favicon.py APP_ICON.png OUT.ico
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_size(data, name):
    if not data.startswith(PNG_SIGNATURE) or data[12:16] != b"IHDR":
        raise SystemExit(f"favicon.py: {name} is not a PNG file")
    width, height = struct.unpack(">II", data[16:24])
    if not (0 < width <= 256 and 0 < height <= 256):
        raise SystemExit(f"favicon.py: {name} is {width}x{height}; an icon is at most 256x256")
    return width, height


def smaller(path):
    """The picture as a palette PNG when pngquant makes it smaller, else as it is."""
    with open(path, "rb") as f:
        data = f.read()
    tool = shutil.which("pngquant")
    if not tool:
        return data
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "icon.png")
        run = subprocess.run([tool, "--quality=70-95", "--speed", "1", "--strip", "--force", "--output", out, path],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if run.returncode == 0 and os.path.exists(out):
            with open(out, "rb") as f:
                quantised = f.read()
            if len(quantised) < len(data):
                return quantised
    return data


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    data = smaller(source)
    width, height = png_size(data, source)
    # ICONDIR (reserved, type 1 = icon, one image), then its entry: sizes of 256 are written as 0.
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), 6 + 16)
    with open(target, "wb") as f:
        f.write(header + entry + data)


if __name__ == "__main__":
    main()
