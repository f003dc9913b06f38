#!/usr/bin/env python3
"""Moves the move or time limits of levels.json toward the target band, from a `leveltool balance` CSV.

Usage: balance_tune.py --csv balance.csv --data levels.json [--only 12,40-45]
Each level's aim is the band's line (balance_chart.py): tutorials and breathers above it. A level whose
win rate misses the aim by more than the tolerance gets a limit changed in proportion to the miss
(moves by at least 1, seconds by at least 5, within a floor and a cap); a level whose limit is pinned
gets its goals scaled by a fifth instead. The entry's other data stays as it is and the file keeps its
layout (only the limit and the goals change). Prints each change. Run balance again afterwards:
a few rounds converge. Depends on the python3 standard library only.
"""
import argparse
import csv
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from balance_chart import centre, kinds  # noqa: E402

TOLERANCE, GAIN = 0.08, 0.9
TUTORIAL_AIM, BREATHER_LIFT = 0.97, 0.20


def aim(level, kind):
    if kind == "tutorial":
        return TUTORIAL_AIM
    if kind == "breather":
        return min(0.97, centre(level) + BREATHER_LIFT)
    return centre(level)


def new_limit(limit, mode, rate, target):
    """The changed limit; the same limit when it is on target or pinned at its floor or cap."""
    miss = target - rate
    if abs(miss) <= TOLERANCE:
        return limit
    unit, lowest, highest = (5, 15, 180) if mode == "Time" else (1, 5, 50)
    step = max(unit, round(abs(miss) * GAIN * limit / unit) * unit)
    step = min(step, max(unit, limit // 3))
    return min(highest, max(lowest, limit + step if miss > 0 else limit - step))


COLOURS = ("yellow", "fuchsia", "red", "blue", "green", "navy")


def new_goals(goals, rate, target):
    """Goals scaled by a fifth toward the aim, for a level whose limit can go no further. Only colour
    goals grow: a board holds no more obstacles, toys or covers than it was drawn with."""
    miss = target - rate
    if abs(miss) <= TOLERANCE:
        return goals
    if miss > 0:
        return {key: max(1, round(quantity * 0.8)) for key, quantity in goals.items()}
    return {key: round(quantity * 1.2) if key in COLOURS else quantity for key, quantity in goals.items()}


def chosen(text):
    levels = set()
    for part in text.split(","):
        low, _, high = part.partition("-")
        levels.update(range(int(low), int(high or low) + 1))
    return levels


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--csv", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--only")
    a = ap.parse_args()
    with open(a.data, encoding="utf-8") as fh:
        text = fh.read()
    data = json.loads(text)
    kind = kinds(data)
    with open(a.csv, encoding="utf-8") as fh:
        rates = {int(row["level"]): float(row["win_rate"]) for row in csv.DictReader(fh)}
    only = chosen(a.only) if a.only else None
    lines = text.split("\n")
    for entry in data["levels"]:
        n = entry["level"]
        if n not in rates or (only and n not in only):
            continue
        limit = new_limit(entry["limit"], entry["mode"], rates[n], aim(n, kind[n]))
        goals = entry["goals"] if limit != entry["limit"] else new_goals(entry["goals"], rates[n], aim(n, kind[n]))
        if limit == entry["limit"] and goals == entry["goals"]:
            continue
        start = next(i for i, line in enumerate(lines) if line.startswith(f'    {{"level": {n},'))
        at = next(i for i in range(start, len(lines)) if '"limit": ' in lines[i])
        lines[at] = re.sub(r'"limit": \d+', f'"limit": {limit}', lines[at], count=1)
        goal_text = ", ".join(f'"{key}": {quantity}' for key, quantity in goals.items())
        lines[at] = re.sub(r'"goals": \{[^}]*\}', f'"goals": {{{goal_text}}}', lines[at], count=1)
        print(f"level {n}: {rates[n]:.0%} (aim {aim(n, kind[n]):.0%}), limit {entry['limit']} -> {limit}, "
              f"goals {entry['goals']} -> {goals}")
    with open(a.data, "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines))


if __name__ == "__main__":
    main()
