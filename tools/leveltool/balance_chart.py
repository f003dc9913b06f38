#!/usr/bin/env python3
"""Draws the chart of `leveltool balance`: win rate by level against the target band, and lists the
levels that miss it.

Usage: balance_chart.py --csv balance.csv --data levels.json [--strategy NAME] [--out chart.png] [--check]
The band: tutorial levels (a "teaches" entry in the level data) at 90 % or more; the others within
BAND_HALF of a line that falls from 85 % at level 1 to 37 % at level 150; a breather (a level ending in 0
or 5 that teaches nothing) at least BREATHER_LIFT above the mean of its two neighbours; no level below
10 %; neighbours (breathers aside) at most 35 points apart. --check prints every miss and exits 1 when
there is one. Depends on python3-matplotlib (Agg backend, no display).
"""
import argparse
import csv
import json
import sys

TUTORIAL_FLOOR, FLOOR, MAX_JUMP = 0.90, 0.10, 0.35
START, END, BAND_HALF, BREATHER_LIFT = 0.85, 0.37, 0.15, 0.08


def centre(level):
    return START + (END - START) * (level - 1) / 149


def kinds(data):
    """level -> "tutorial", "breather" or "level"."""
    out = {}
    for entry in data["levels"]:
        n = entry["level"]
        out[n] = "tutorial" if "teaches" in entry else "breather" if n % 5 == 0 else "level"
    return out


def band(level, kind):
    if kind == "tutorial":
        return TUTORIAL_FLOOR, 1.0
    low, high = max(FLOOR, centre(level) - BAND_HALF), min(1.0, centre(level) + BAND_HALF)
    if kind == "breather":
        return min(1.0, low + BREATHER_LIFT), 1.0
    return low, high


def misses(rates, kind):
    found = []
    for n in sorted(rates):
        low, high = band(n, kind[n])
        if not low <= rates[n] <= high:
            found.append(f"level {n} ({kind[n]}): {rates[n]:.0%} outside {low:.0%}-{high:.0%}")
        if kind[n] == "breather" and n - 1 in rates and n + 1 in rates:
            around = (rates[n - 1] + rates[n + 1]) / 2
            if rates[n] < around + BREATHER_LIFT:
                found.append(f"level {n} (breather): {rates[n]:.0%} not clearly above its neighbours ({around:.0%})")
        if n - 1 in rates and "breather" not in (kind[n], kind[n - 1]) and abs(rates[n] - rates[n - 1]) > MAX_JUMP:
            found.append(f"levels {n - 1}-{n}: a jump of {abs(rates[n] - rates[n - 1]):.0%}")
    return found


def draw(rates, kind, strategy, seeds, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    levels = list(range(1, 151))
    fig, ax = plt.subplots(figsize=(14, 5), dpi=100)
    ax.fill_between(levels, [max(FLOOR, centre(n) - BAND_HALF) * 100 for n in levels],
                    [min(1.0, centre(n) + BAND_HALF) * 100 for n in levels], color="#cde3f5", label="target band")
    ax.axhline(FLOOR * 100, color="#d04040", lw=0.8, ls="--", label="floor 10 %")
    ax.axhline(TUTORIAL_FLOOR * 100, color="#40a040", lw=0.8, ls=":", label="tutorials 90 %")
    shown = sorted(rates)
    ax.plot(shown, [rates[n] * 100 for n in shown], color="#303030", lw=1.0)
    for name, colour, marker in (("level", "#303030", "o"), ("breather", "#e08a00", "s"), ("tutorial", "#2a9d2a", "^")):
        picked = [n for n in shown if kind[n] == name]
        ax.scatter(picked, [rates[n] * 100 for n in picked], s=18, color=colour, marker=marker, zorder=3,
                   label=name + "s")
    ax.set_xlim(0, 151)
    ax.set_ylim(0, 102)
    ax.set_xlabel("level")
    ax.set_ylabel("win rate (%)")
    ax.set_title(f"Win rate by level, {strategy} bot, {seeds} seeds per level")
    ax.legend(loc="lower left", ncol=6, fontsize=8)
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--csv", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--strategy", default="reference")
    ap.add_argument("--out")
    ap.add_argument("--check", action="store_true")
    a = ap.parse_args()
    with open(a.data, encoding="utf-8") as fh:
        kind = kinds(json.load(fh))
    with open(a.csv, encoding="utf-8") as fh:
        rows = list(csv.DictReader(fh))
    rates = {int(row["level"]): float(row["win_rate"]) for row in rows}
    if a.out:
        draw(rates, kind, a.strategy, min(int(row["games"]) for row in rows), a.out)
    if a.check:
        found = misses(rates, kind)
        print("\n".join(found) if found else "every level in the band")
        sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
