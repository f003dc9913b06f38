#!/usr/bin/env python3
"""Moves the move or time limits of levels.json toward the target band, from a `leveltool balance` CSV.

Usage: balance_tune.py --csv balance.csv --data levels.json [--only 12,40-45]
Each level's aim is the band's line (balance_chart.py): tutorials near the top, breathers clearly above
their neighbours' aims, the neighbours of a tutorial within a jump of it. A level whose win rate misses
the aim by more than the tolerance gets a limit changed in proportion to the miss, by at least one move
or one second (five seconds can swing a short time level by 40 points), within a floor and a cap; a level
whose limit is pinned gets its goals scaled by a fifth instead. The entry's other data stays as it is and
the file keeps its layout (only the limit and the goals change). Prints each change. Run balance again
afterwards: a few rounds converge when the CSV has enough seeds (at 20 seeds a level's rate is +-10
points). Depends on the python3 standard library only.
"""
import argparse
import csv
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from balance_chart import BREATHER_LIFT as BREATHER_LIFT_CHECK, band, centre, kinds  # noqa: E402

TOLERANCE, GAIN = 0.06, 0.9
TUTORIAL_AIM, BREATHER_LIFT, REACH, EDGE = 0.97, 0.20, 0.30, 0.05


def level_aim(level, kind):
    """A level's aim: the band's line, near enough to a tutorial beside it to stay within a jump of it,
    and low enough that a breather beside it, won every time, stands clearly above both its neighbours."""
    if kind[level] == "tutorial":
        return TUTORIAL_AIM
    target = centre(level)
    if "tutorial" in (kind.get(level - 1), kind.get(level + 1)):
        target = max(target, min(TUTORIAL_AIM - REACH, band(level, "level")[1] - EDGE))
    for side in (-1, 1):
        other = level + 2 * side
        if kind.get(level + side) == "breather" and kind.get(other) in ("tutorial", "level"):
            beyond = TUTORIAL_AIM if kind[other] == "tutorial" else centre(other)
            target = min(target, 2 * (1 - BREATHER_LIFT_CHECK - EDGE) - beyond)
    return target


def aim(level, kind):
    """What the tuner steers a level's win rate to: a breather clearly above its neighbours' aims."""
    if kind[level] != "breather":
        return level_aim(level, kind)
    around = [level_aim(n, kind) for n in (level - 1, level + 1) if n in kind]
    above = sum(around) / len(around) + BREATHER_LIFT_CHECK + EDGE
    return min(1.0, max(centre(level) + BREATHER_LIFT, above))


def new_limit(limit, mode, rate, target):
    """The changed limit; the same limit when it is on target or pinned at its floor or cap."""
    miss = target - rate
    if abs(miss) <= TOLERANCE:
        return limit
    lowest, highest = (15, 180) if mode == "Time" else (8, 50)
    step = min(max(1, round(abs(miss) * GAIN * limit)), max(1, limit // 3))
    changed = limit + step if miss > 0 else limit - step
    # A limit already beyond the floor or the cap is not pulled back to it in one go.
    return min(max(highest, limit), max(min(lowest, limit), changed))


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
        rows = {int(row["level"]): row for row in csv.DictReader(fh)}
    rates = {n: float(row["win_rate"]) for n, row in rows.items()}
    only = chosen(a.only) if a.only else None
    lines = text.split("\n")
    for entry in data["levels"]:
        n = entry["level"]
        if n not in rates or (only and n not in only):
            continue
        # A countdown level won with most of its limit left is lost to its countdown pieces: its limit
        # changes nothing.
        spare = "countdown" in entry and float(rows[n]["left_when_won"]) > entry["limit"] / 2
        limit = entry["limit"] if spare else new_limit(entry["limit"], entry["mode"], rates[n], aim(n, kind))
        goals = entry["goals"] if limit != entry["limit"] else new_goals(entry["goals"], rates[n], aim(n, kind))
        if limit == entry["limit"] and goals == entry["goals"]:
            continue
        start = next(i for i, line in enumerate(lines) if line.startswith(f'    {{"level": {n},'))
        at = next(i for i in range(start, len(lines)) if '"limit": ' in lines[i])
        lines[at] = re.sub(r'"limit": \d+', f'"limit": {limit}', lines[at], count=1)
        goal_text = ", ".join(f'"{key}": {quantity}' for key, quantity in goals.items())
        lines[at] = re.sub(r'"goals": \{[^}]*\}', f'"goals": {{{goal_text}}}', lines[at], count=1)
        print(f"level {n}: {rates[n]:.0%} (aim {aim(n, kind):.0%}), limit {entry['limit']} -> {limit}, "
              f"goals {entry['goals']} -> {goals}")
    with open(a.data, "w", encoding="utf-8", newline="\n") as fh:
        fh.write("\n".join(lines))


if __name__ == "__main__":
    main()
