#!/usr/bin/python3
"""Copies the game's assets for the browser's download, made smaller where it costs little.

  packassets.py SRC_ASSETS OUT_FOLDER

Pictures (PNG) go through pngquant (a palette of at most 256 colours with alpha, dithered; kept
only when it looks close enough and is smaller), and 16-bit sounds (WAV) become 8-bit with a
little dither noise. The game reads both as before; the desktop's assets stay as they are.
Notes (*.md) and the page's icons (Textures/Page, served beside the page) are left out. The output is the same for the same input (fixed dither seed).
"""
import array
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import wave


def pack_png(src, dst):
    shutil.copyfile(src, dst)
    if shutil.which("pngquant"):
        # Exit 98/99: no gain or not close enough; the copy stays.
        subprocess.run(["pngquant", "--quality=65-95", "--speed", "1", "--strip", "--force",
                        "--skip-if-larger", "--output", dst, "--", src],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def pack_wav(src, dst):
    try:
        with wave.open(src) as w:
            params = w.getparams()
            frames = w.readframes(params.nframes)
    except (wave.Error, EOFError):
        shutil.copyfile(src, dst)  # not plain PCM: the game reads it as it is
        return
    if params.sampwidth != 2:
        shutil.copyfile(src, dst)
        return
    samples = array.array("h")
    samples.frombytes(frames)
    if sys.byteorder == "big":
        samples.byteswap()
    rnd = random.Random(os.path.basename(src))
    out = bytearray(len(samples))
    for i, s in enumerate(samples):
        dither = rnd.randint(-128, 127) + rnd.randint(-128, 127)  # triangular, one 8-bit step each way
        out[i] = max(0, min(255, ((s + dither + 128) >> 8) + 128))
    with wave.open(dst, "wb") as w:
        w.setnchannels(params.nchannels)
        w.setsampwidth(1)
        w.setframerate(params.framerate)
        w.writeframes(bytes(out))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    src_root, out_root = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    if os.path.exists(out_root):
        shutil.rmtree(out_root)
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for root, folders, files in os.walk(src_root):
            rel = os.path.relpath(root, src_root)
            if rel == "Textures":
                folders[:] = [f for f in folders if f != "Page"]
            os.makedirs(os.path.join(out_root, rel), exist_ok=True)
            for name in files:
                src, dst = os.path.join(root, name), os.path.join(out_root, rel, name)
                if name.endswith(".md"):
                    continue
                if name.endswith(".png"):
                    jobs.append(pool.submit(pack_png, src, dst))
                elif name.endswith(".wav"):
                    jobs.append(pool.submit(pack_wav, src, dst))
                else:
                    shutil.copyfile(src, dst)
        for job in jobs:
            job.result()
    before = sum(os.path.getsize(os.path.join(r, f)) for r, _, fs in os.walk(src_root) for f in fs)
    after = sum(os.path.getsize(os.path.join(r, f)) for r, _, fs in os.walk(out_root) for f in fs)
    print(f"packassets: {before} bytes of assets packed as {after} in {out_root}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
