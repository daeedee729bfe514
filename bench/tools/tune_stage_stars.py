#!/usr/bin/env python3
"""Sets the star thresholds of every stage row from what a careful player punches there.

Runs tuning_report (the headless careful and careless players) with the Star, Moon and Sun presses
and three seeds over the stage rows as they are in assets/Config/cfg_pstage.json, takes each
level's second least careful count of the nine runs (in pieces of a one-piece press), then writes each row's `star_count` as
  first  = max(boards, 40 % of the careful count)
  second = 70 % of it
  third  = that count less one piece
and prints the least-squares careful count of each board kind, from which the board kinds' star
values (cfg_pcube `star_count`, the drawn levels' thresholds) are chosen.
  bench/tools/tune_stage_stars.py BUILD_DIR [--write]
"""
import json
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
STAGES = ROOT / "assets/Config/cfg_pstage.json"


# The presses played (id, pieces a punch) and the seeds: a threshold must hold for all of them.
PRESSES = [(1, 1), (7, 2), (15, 2)]
SEEDS = [1, 2, 3]


def careful_counts(build):
    """Per level: the second least careful count and the median careless count, in pieces of a
    one-piece press."""
    counts = {}
    for press, per in PRESSES:
        for seed in SEEDS:
            out = subprocess.run([str(Path(build) / "bench/tuning_report"), "--press", str(press), "--drawn", "0",
                                  "--seed", str(seed)], capture_output=True, text=True).stdout
            for line in out.splitlines():
                m = re.match(r"\| (\d+) \| [\d,]+ \| [\d,]+ \| (\d+) \| \d \| (\d+) \|", line)
                if m:
                    careful, careless = int(m.group(2)) // per, int(m.group(3)) // per
                    c = counts.setdefault(int(m.group(1)), [[], []])
                    c[0].append(careful)
                    c[1].append(careless)
    # The second least careful count: one unlucky run of the nine may miss the third star.
    return {k: (sorted(v[0])[1], sorted(v[1])[len(v[1]) // 2]) for k, v in counts.items()}


def main():
    build = sys.argv[1]
    write = "--write" in sys.argv
    rows = json.loads(STAGES.read_text(encoding="utf-8"))
    counts = careful_counts(build)
    for row in rows:
        careful, careless = counts[row["id"]]
        boards = len(row["cube_num"].split(","))
        third = careful - 1
        second = min(third - 1, round(careful * 0.70))
        first = min(second - 1, max(boards, round(careful * 0.40)))
        row["star_count"] = f"{first},{second},{third}"
        print(f"stage {row['id']}: careful {careful}, median careless {careless} -> {row['star_count']}")
    # Each board kind's careful count, least squares over the stage rows.
    kinds = sorted({int(b) for r in rows for b in r["cube_num"].split(",")})
    a = [[r["cube_num"].split(",").count(str(k)) for k in kinds] for r in rows]
    y = [counts[r["id"]][0] for r in rows]
    n = len(kinds)
    ata = [[sum(a[r][i] * a[r][j] for r in range(len(a))) for j in range(n)] for i in range(n)]
    aty = [sum(a[r][i] * y[r] for r in range(len(a))) for i in range(n)]
    for i in range(n):  # Gauss-Jordan on the normal equations
        p = ata[i][i]
        for j in range(n):
            ata[i][j] /= p
        aty[i] /= p
        for k in range(n):
            if k != i:
                f = ata[k][i]
                for j in range(n):
                    ata[k][j] -= f * ata[i][j]
                aty[k] -= f * aty[i]
    for k, c in zip(kinds, aty):
        print(f"board {k}: careful about {c:.1f} a board")
    if write:
        text = "[\n" + ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows) + "\n]\n"
        STAGES.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
