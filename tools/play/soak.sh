#!/usr/bin/env bash
# Soak of the level screen under AddressSanitizer + UndefinedBehaviorSanitizer: the bot plays every level
# with each strategy (default random, largest and greedy) and G games each (default 8, about 100,000
# settled turns), spread over the cores, every turn checked by the invariant checker. Prints the totals
# (with the props used and bought) and every game that broke an invariant; exits 1 when one did.
# Usage: tools/play/soak.sh [games-per-level-and-strategy] [jobs] [strategies]
#   e.g. tools/play/soak.sh 3 4 props   the props bot, three games a level on four cores
set -euo pipefail
cd "$(dirname "$0")/../.."
games="${1:-8}"
jobs="${2:-$(nproc)}"
strategies="${3:-random largest greedy}"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs" --target leveltool >/dev/null
tool=build/asan/tools/leveltool/leveltool
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
start=$(date +%s)
for level in $(seq 1 150); do
  for strategy in $strategies; do
    echo "$level $strategy"
  done
done | xargs -P "$jobs" -n 2 sh -c \
  '"$0" play --level "$1" --seed "$((7000 + $1))" --strategy "$2" --games '"$games"' \
     >"'"$out"'/$1-$2.jsonl" 2>"'"$out"'/$1-$2.err" || echo "level $1 $2: exit $?" >>"'"$out"'/failed"' "$tool"
seconds=$(( $(date +%s) - start ))
python3 - "$out" "$seconds" <<'PY'
import glob, json, os, sys
folder, seconds = sys.argv[1], int(sys.argv[2])
games = turns = won = lost = shuffles = frames = purchases = 0
props = {}
broken = []
for path in sorted(glob.glob(os.path.join(folder, "*.jsonl"))):
    for line in open(path):
        if not line.startswith("{"):
            continue
        game = json.loads(line)
        games += 1
        turns += game["turns"]
        won += game["outcome"] == "won"
        lost += game["outcome"] == "lost"
        shuffles += game["shuffles"]
        frames += game["frames"]
        for name, used in game.get("props", {}).items():
            props[name] = props.get(name, 0) + used
        purchases += game.get("purchases", 0)
        if game["violations"]:
            broken.append(line.strip())
failed = open(os.path.join(folder, "failed")).read().splitlines() if os.path.exists(os.path.join(folder, "failed")) else []
print(f"soak: {games} games, {turns} settled turns, {won} won, {lost} lost, {shuffles} shuffles, "
      f"{frames} frames ({frames / 60 / 3600:.1f} h of play at 60 fps), {seconds} s wall")
if any(props.values()):
    print("soak: props used: " + ", ".join(f"{name} {used}" for name, used in props.items()) +
          f"; {purchases} bought")
for line in broken + failed:
    print("soak: VIOLATION", line)
print(f"soak: {len(broken)} games with violations, {len(failed)} runs that failed")
sys.exit(1 if broken or failed else 0)
PY
