#!/usr/bin/env python3
"""Plays an automation script with the built game, headless, from a fresh data folder, and checks
what a person cannot see on the screen: the exit status, the saved record, the log.

    play_check.py --app build/app/stampshop --script scripts/automation/two_levels.script \\
                  [--seed 1] [--expect-level 3] [--no-error-lines] [--flat-memory 5 20 8]

--expect-level N         the record (player.dt) holds Level N afterwards
--no-error-lines         the log has no line at the error level
--flat-memory A B MIB    the resident memory of the "figures:" line of won level B exceeds that of
                         won level A by at most MIB mebibytes (skipped where the game says "n/a")
--start-level N          play from a record at level N (a player who has seen the first hint)
--seeds A-B              play once per seed from A to B, each from a fresh data folder
--every-board-punched    every board took at least one stroke, but for a board whose nail stopped
                         the press for longer than the board had left (the log's board lines)
--count-at-least-of S    the won levels' counts, summed over the seeds, are at least those of
                         script S played from the same start with the same seeds

It prints the figures lines and, for runs that win levels, how many times faster than real time
the run went (game clock over wall clock). Every run checks that each figures line's stars are the
thresholds its count reaches. Exit status 0 when every check holds.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

# "figures: level 5 won, played 7, count 18, stars 2 of 3, thresholds 7/12/16, game 312.45 s, wall 0.312 s,
# resident 45.3 MiB": the won levels so far, the level played, its count, stars and thresholds.
FIGURES = re.compile(r"figures: level (\d+) won, played (\d+), count (\d+), stars (\d+) of (\d+), thresholds ([\d/]+|none), "
                     r"game ([\d.]+) s, wall ([\d.]+) s, resident (.+)$")
BOARD = re.compile(r"board (\d+) of (\d+) \(Stage(\w+)\) has passed the press: (\d+) strokes landed, (\d+) on the hand, "
                   r"(\d+) on a nail")


def mib(text):
    m = re.match(r"([\d.]+) MiB", text.strip())
    return float(m.group(1)) if m else None


def play(a, script, seed, faults):
    """One run of the game from a fresh data folder: (log lines, Level in player.dt or None, wall s)."""
    with tempfile.TemporaryDirectory(prefix="stampshop-play-") as data:
        if a.start_level:
            with open(os.path.join(data, "player.dt"), "w", encoding="utf-8") as f:
                json.dump({"Level": a.start_level, "Teaching": True}, f)
        cmd = [a.app, "--headless", "--data-dir", data, "--seed", str(seed), "--log-level", "warning",
               "--script", script]
        started = time.monotonic()
        run = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=a.timeout)
        wall = time.monotonic() - started
        name = os.path.basename(script)
        if run.returncode != 0:
            faults.append(f"{name} (seed {seed}): the game ended with status {run.returncode}:\n" +
                          "\n".join(run.stdout.splitlines()[-20:]))
        log_path = os.path.join(data, "stampshop.log")
        log = []
        if os.path.exists(log_path):
            with open(log_path, encoding="utf-8", errors="replace") as f:
                log = f.read().splitlines()
        else:
            faults.append(f"{name} (seed {seed}): the game wrote no log " + log_path)
        level = None
        record = os.path.join(data, "player.dt")
        try:
            with open(record, encoding="utf-8") as f:
                level = json.load(f).get("Level")
        except (OSError, ValueError) as e:
            level = e
        return log, level, wall


class Figures:
    def __init__(self, m):
        self.won, self.played, self.count = int(m.group(1)), int(m.group(2)), int(m.group(3))
        self.stars, self.of = int(m.group(4)), int(m.group(5))
        self.thresholds = [] if m.group(6) == "none" else [int(t) for t in m.group(6).split("/")]
        self.game, self.wall, self.resident = float(m.group(7)), float(m.group(8)), m.group(9)


def figures_of(log):
    return [Figures(m) for m in (FIGURES.search(line) for line in log) if m]


def star_faults(figures, seed):
    """A figures line whose stars are not the thresholds its count reaches."""
    out = []
    for f in figures:
        reached = sum(f.count >= t for t in f.thresholds)
        if f.of != len(f.thresholds) or f.stars != reached:
            out.append(f"seed {seed}: won level {f.won} (level {f.played}) says {f.stars} of {f.of} stars for count "
                       f"{f.count}, but its thresholds {f.thresholds} give {reached}")
    return out


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--app", required=True)
    p.add_argument("--script", required=True)
    p.add_argument("--seed", default="1")
    p.add_argument("--seeds", help="A-B: one run per seed")
    p.add_argument("--start-level", type=int)
    p.add_argument("--expect-level", type=int)
    p.add_argument("--no-error-lines", action="store_true")
    p.add_argument("--flat-memory", nargs=3, type=float, metavar=("FROM", "TO", "MIB"))
    p.add_argument("--every-board-punched", action="store_true")
    p.add_argument("--count-at-least-of", metavar="SCRIPT")
    p.add_argument("--timeout", type=float, default=300)
    a = p.parse_args()

    if a.seeds:
        lo, hi = (int(x) for x in a.seeds.split("-"))
        seeds = list(range(lo, hi + 1))
    else:
        seeds = [a.seed]

    faults = []
    total = 0
    for seed in seeds:
        log, level, wall = play(a, a.script, seed, faults)
        figures = figures_of(log)
        for line in log:
            if "figures:" in line:
                print(line[line.index("figures:"):] + (f"  (seed {seed})" if a.seeds else ""))
        total += sum(f.count for f in figures)
        faults += star_faults(figures, seed)
        if any("figures:" in line for line in log) and len(figures) != sum("figures:" in line for line in log):
            faults.append(f"seed {seed}: a figures line does not read as figures")

        if a.no_error_lines:
            errors = [line for line in log if re.match(r"^\[[^\]]*\] error ", line)]
            if errors:
                faults.append(f"{len(errors)} error line(s) in the log, the first: {errors[0]}")

        if a.expect_level is not None:
            if isinstance(level, Exception):
                faults.append(f"player.dt cannot be read: {level}")
            elif level != a.expect_level:
                faults.append(f"player.dt holds Level {level}, not {a.expect_level}")
            else:
                print(f"player.dt holds Level {level}")

        if a.every_board_punched:
            boards = [BOARD.search(line) for line in log]
            boards = [b for b in boards if b]
            if not boards:
                faults.append(f"seed {seed}: no board passed the press")
            for b in boards:
                strokes, nails = int(b.group(4)), int(b.group(6))
                if strokes == 0 and nails == 0:
                    faults.append(f"seed {seed}: board {b.group(1)} of {b.group(2)} (Stage{b.group(3)}) passed "
                                  f"unpunched, and no nail stopped the press on it")

        if a.flat_memory:
            first, last, limit = int(a.flat_memory[0]), int(a.flat_memory[1]), a.flat_memory[2]
            by_level = {f.won: f for f in figures}
            if first not in by_level or last not in by_level:
                faults.append(f"no figures for won levels {first} and {last} (have {sorted(by_level)})")
            else:
                r0, r1 = mib(by_level[first].resident), mib(by_level[last].resident)
                if r0 is None or r1 is None:
                    print("resident memory: n/a here, not checked")
                else:
                    print(f"resident memory: {r0:.1f} MiB at level {first}, {r1:.1f} MiB at level {last}")
                    if r1 - r0 > limit:
                        faults.append(f"resident memory grew by {r1 - r0:.1f} MiB from level {first} to {last}"
                                      f" (at most {limit:g} allowed)")

        if figures:
            game = figures[-1].game
            print(f"{len(figures)} level(s) won: {game:.1f} s of game in {wall:.2f} s of wall,"
                  f" {game / max(wall, 1e-9):.0f}x real time")

    if a.count_at_least_of:
        other = 0
        for seed in seeds:
            log, _, _ = play(a, a.count_at_least_of, seed, faults)
            other += sum(f.count for f in figures_of(log))
        name = os.path.basename(a.count_at_least_of)
        print(f"counts over {len(seeds)} seed(s): {total} by {os.path.basename(a.script)}, {other} by {name}")
        if total < other:
            faults.append(f"the counts summed over the seeds, {total}, are below those of {name}, {other}")

    for f in faults:
        print("FAULT: " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
