#!/usr/bin/env python3
"""Runs the built game twice at once in a real renderer under SDL's offscreen driver, whose swap
waits for nothing: once with the frame-rate cap off for --frames frames, once capped for
--capped-frames frames, each from a fresh data folder, and checks that the uncapped run's peak
resident memory is at most --within MiB above the capped run's. Without a bound on the frames
the driver holds, the uncapped run grows with every frame it is ahead.

    frames_in_flight.py --app build/app/stampshop [--frames 2000] [--capped-frames 600] [--within 20]

Exit status 0 when the check holds; both peaks are printed.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import threading


def start(app, data, frames, uncapped):
    cmd = [app, "--data-dir", data, "--seed", "1", "--frames", str(frames), "--log-level", "error"]
    if uncapped:
        cmd.append("--uncapped")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    return subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--app", required=True)
    p.add_argument("--frames", type=int, default=2000)
    p.add_argument("--capped-frames", type=int, default=600)
    p.add_argument("--within", type=float, default=20.0)
    p.add_argument("--timeout", type=float, default=600)
    a = p.parse_args()

    with tempfile.TemporaryDirectory(prefix="stampshop-fences-") as root:
        runs = {}
        for name, frames, uncapped in (("uncapped", a.frames, True), ("capped", a.capped_frames, False)):
            data = os.path.join(root, name)
            runs[name] = start(a.app, data, frames, uncapped)
        # A run that hangs is killed (and then fails on its status).
        watchdog = threading.Timer(a.timeout, lambda: [proc.kill() for proc in runs.values()])
        watchdog.start()
        peaks, faults = {}, []
        for name, proc in runs.items():
            # os.wait4 reaps the child itself, so that its own peak (not the largest of all) is read.
            try:
                pid, status, usage = os.wait4(proc.pid, 0)
            except ChildProcessError:
                faults.append(f"the {name} run could not be waited for")
                continue
            out = proc.stdout.read()
            code = os.waitstatus_to_exitcode(status)
            if code != 0:
                faults.append(f"the {name} run ended with status {code}:\n" + "\n".join(out.splitlines()[-15:]))
            peaks[name] = usage.ru_maxrss / 1024.0  # KiB on Linux
            print(f"{name}: peak resident memory {peaks[name]:.1f} MiB")
        watchdog.cancel()

    if len(peaks) == 2 and peaks["uncapped"] > peaks["capped"] + a.within:
        faults.append(f"the uncapped run peaked at {peaks['uncapped']:.1f} MiB, more than {a.within} MiB above "
                      f"the capped run's {peaks['capped']:.1f} MiB: the driver holds frames without bound")
    for f in faults:
        print("FAILED: " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
