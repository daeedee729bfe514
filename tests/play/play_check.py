#!/usr/bin/env python3
"""Plays an automation script with the built game, headless, from a fresh data folder, and checks
what a person cannot see on the screen: the exit status, the saved record, the log.

    play_check.py --app build/app/stampshop --script scripts/automation/two_levels.script \\
                  [--seed 1] [--expect-level 3] [--no-error-lines] [--flat-memory 5 20 8]

--expect-level N         the record (player.dt) holds Level N afterwards
--no-error-lines         the log has no line at the error level
--flat-memory A B MIB    the resident memory of the "figures:" line of won level B exceeds that of
                         won level A by at most MIB mebibytes (skipped where the game says "n/a")

It prints the figures lines and, for runs that win levels, how many times faster than real time
the run went (game clock over wall clock). Exit status 0 when every check holds.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

FIGURES = re.compile(r"figures: level (\d+) won, count (\d+), game ([\d.]+) s, wall ([\d.]+) s, resident (.+)$")


def mib(text):
    m = re.match(r"([\d.]+) MiB", text.strip())
    return float(m.group(1)) if m else None


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--app", required=True)
    p.add_argument("--script", required=True)
    p.add_argument("--seed", default="1")
    p.add_argument("--expect-level", type=int)
    p.add_argument("--no-error-lines", action="store_true")
    p.add_argument("--flat-memory", nargs=3, type=float, metavar=("FROM", "TO", "MIB"))
    p.add_argument("--timeout", type=float, default=300)
    a = p.parse_args()

    faults = []
    with tempfile.TemporaryDirectory(prefix="stampshop-play-") as data:
        cmd = [a.app, "--headless", "--data-dir", data, "--seed", a.seed, "--log-level", "warning",
               "--script", a.script]
        started = time.monotonic()
        run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=a.timeout)
        wall = time.monotonic() - started
        out = run.stdout
        if run.returncode != 0:
            faults.append(f"the game ended with status {run.returncode}:\n" + "\n".join(out.splitlines()[-20:]))

        log_path = os.path.join(data, "stampshop.log")
        log = []
        if os.path.exists(log_path):
            with open(log_path, encoding="utf-8", errors="replace") as f:
                log = f.read().splitlines()
        else:
            faults.append("the game wrote no log " + log_path)

        figures = []
        for line in log:
            m = FIGURES.search(line)
            if m:
                figures.append((int(m.group(1)), int(m.group(2)), float(m.group(3)), float(m.group(4)), m.group(5)))
                print(line[line.index("figures:"):])

        if a.no_error_lines:
            errors = [line for line in log if re.match(r"^\[[^\]]*\] error ", line)]
            if errors:
                faults.append(f"{len(errors)} error line(s) in the log, the first: {errors[0]}")

        if a.expect_level is not None:
            record = os.path.join(data, "player.dt")
            try:
                with open(record, encoding="utf-8") as f:
                    level = json.load(f).get("Level")
                if level != a.expect_level:
                    faults.append(f"player.dt holds Level {level}, not {a.expect_level}")
                else:
                    print(f"player.dt holds Level {level}")
            except (OSError, ValueError) as e:
                faults.append(f"player.dt cannot be read: {e}")

        if a.flat_memory:
            first, last, limit = int(a.flat_memory[0]), int(a.flat_memory[1]), a.flat_memory[2]
            by_level = {f[0]: f for f in figures}
            if first not in by_level or last not in by_level:
                faults.append(f"no figures for won levels {first} and {last} (have {sorted(by_level)})")
            else:
                r0, r1 = mib(by_level[first][4]), mib(by_level[last][4])
                if r0 is None or r1 is None:
                    print("resident memory: n/a here, not checked")
                else:
                    print(f"resident memory: {r0:.1f} MiB at level {first}, {r1:.1f} MiB at level {last}")
                    if r1 - r0 > limit:
                        faults.append(f"resident memory grew by {r1 - r0:.1f} MiB from level {first} to {last}"
                                      f" (at most {limit:g} allowed)")

        if figures:
            game = figures[-1][2]
            print(f"{len(figures)} level(s) won: {game:.1f} s of game in {wall:.2f} s of wall,"
                  f" {game / max(wall, 1e-9):.0f}x real time")

    for f in faults:
        print("FAULT: " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
