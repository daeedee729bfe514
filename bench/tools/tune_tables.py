#!/usr/bin/env python3
"""Sets the star thresholds of the stage rows and the star values of the board kinds from what the
headless human player (tests/support/LevelSim.h) punches, so that a person earns three stars on
the first levels nearly always and on most later ones, and two nearly always.

    bench/tools/tune_tables.py BUILD_DIR [--write] [--seeds 11-19] [--drawn 100]

It plays (build/bench/tuning_report --press mix --csv: each level with the press a player has
then) the stage rows with each seed and the drawn levels with the first three seeds, counts in
pieces of a one-piece press, then
- stage rows 1-6: third star one piece below the second least human count over the seeds;
  rows 7 on: at the count
  that the human reaches or passes on two thirds of the seeds (the fourth least of nine);
  second star at 70 % of the median human count, first at max(boards, 35 %);
- board kinds: star value = the human's mean pieces on that kind (levels 7 on) x F / 0.8, with F
  the largest factor for which the human reaches the third star (four fifths of the summed
  values) on at least TARGET of the drawn levels.
The seeds are not those the report's figures use (1, 2, 3), so the figures are not the fit's.
Without --write it prints what it would set.
"""
import csv
import json
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
STAGES = ROOT / "assets/Config/cfg_pstage.json"
CUBES = ROOT / "assets/Config/cfg_pcube.json"
TARGET = 0.62       # the human's share of three-star drawn levels the board values aim at
EARLY = 6           # the first levels: three stars nearly always


def run(build, seed, drawn, folder):
    out = Path(folder) / f"seed{seed}.csv"
    subprocess.run([str(Path(build) / "bench/tuning_report"), "--press", "mix", "--seeds", str(seed), "--drawn",
                    str(drawn), "--csv", str(out)], check=True, capture_output=True)
    with open(out, newline="") as f:
        return list(csv.DictReader(f))


def round_half_even(x):
    return round(x)  # Python rounds halves to the even neighbour, as the game does


def write_rows(path, rows):
    text = "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n"
    path.write_text(text, encoding="utf-8")


def main():
    build = sys.argv[1]
    write = "--write" in sys.argv
    seeds, drawn = list(range(11, 20)), 100
    for i, a in enumerate(sys.argv):
        if a == "--seeds":
            lo, hi = (int(x) for x in sys.argv[i + 1].split("-"))
            seeds = list(range(lo, hi + 1))
        if a == "--drawn":
            drawn = int(sys.argv[i + 1])
    with tempfile.TemporaryDirectory() as folder, ThreadPoolExecutor(max_workers=3) as pool:
        jobs = [pool.submit(run, build, s, drawn if k < 3 else 0, folder) for k, s in enumerate(seeds)]
        lines = [line for j in jobs for line in j.result()]
    human = [l for l in lines if l["player"] == "human"]
    # Counts in pieces of a one-piece press (a press whose punch drops n pieces counts n times).
    for l in human:
        n = int(l["per_punch"])
        l["count"] = str(int(l["count"]) // n)
        l["board_pieces"] = "/".join(str(int(p) // n) for p in l["board_pieces"].split("/"))

    # Stage rows.
    rows = json.loads(STAGES.read_text(encoding="utf-8"))
    for row in rows:
        counts = sorted(int(l["count"]) for l in human if int(l["level"]) == row["id"] and l["drawn"] == "0")
        boards = len(row["cube_num"].split(","))
        median = statistics.median(counts)
        # The first rows: a piece below the second least count (one unlucky run of nine may miss
        # it; another seed may fall a little lower); the later ones: the fourth least of nine.
        third = counts[1] - 1 if row["id"] <= EARLY else counts[len(counts) // 3]
        second = min(third - 1, round(median * 0.70))
        first = min(second - 1, max(boards, round(median * 0.35)))
        row["star_count"] = f"{first},{second},{third}"
        print(f"stage {row['id']}: human {counts} -> {row['star_count']}")

    # Board kinds.
    cubes = json.loads(CUBES.read_text(encoding="utf-8"))
    pieces = {}
    for l in human:
        if int(l["level"]) < 7:
            continue
        for kind, n in zip(l["boards"].split("/"), l["board_pieces"].split("/")):
            pieces.setdefault(int(kind), []).append(int(n))
    mean = {k: statistics.mean(v) for k, v in pieces.items()}
    levels = [l for l in human if l["drawn"] == "1"]

    def share(factor):
        value = {k: round_half_even(m * factor / 0.8) for k, m in mean.items()}
        three = sum(int(l["count"]) >= round_half_even(0.8 * sum(value[int(k)] for k in l["boards"].split("/")))
                    for l in levels)
        return value, three / max(1, len(levels))

    factor = 1.2
    while factor > 0.6 and share(factor)[1] < TARGET:
        factor -= 0.005
    value, got = share(factor)
    print(f"board values at F = {factor:.3f}: the human reaches the third star on {got:.0%} of the drawn levels")
    for c in cubes:
        if c["id"] in value:
            print(f"board {c['id']}: human {mean[c['id']]:.1f} pieces a board, star value {c['star_count']} -> {value[c['id']]}")
            c["star_count"] = value[c["id"]]
    if write:
        write_rows(STAGES, rows)
        write_rows(CUBES, cubes)
        print("written:", STAGES.relative_to(ROOT), CUBES.relative_to(ROOT))


if __name__ == "__main__":
    main()
