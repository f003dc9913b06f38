#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer + libFuzzer) in
# build/fuzz and runs each for N seconds (default 20), starting from tools/fuzz/corpus/<target>/, at most
# J targets at a time (default 8), so the whole run takes about ceil(targets / J) * N seconds.
# New inputs go to build/fuzz/corpus/<target>/, crashes to build/fuzz/crashes/, each target's output to
# build/fuzz/logs/<target>.log; the seed corpus in the source tree is never changed. The targets' own
# output (message boxes, log lines) is closed; libFuzzer's and the sanitizers' reports stay. Exits
# non-zero when a target crashes, leaks, hangs or fails to build (every target still runs, so one run
# reports all of them).
# Usage: tools/fuzz/run.sh [seconds] [jobs]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-20}"
jobs="${2:-8}"
build=build/fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPROJECT_FUZZ=ON -DPROJECT_SANITIZE=ON -DPROJECT_BUILD_TESTS=OFF -DPROJECT_BUILD_BENCHMARKS=OFF >/dev/null
targets=(base64_fuzz uncompress_fuzz net_fuzz tmx_fuzz plist_fuzz fnt_fuzz kv_store_fuzz image_fuzz ini_fuzz
  sheet_fuzz resource_list_fuzz spine_fuzz gbk_fuzz level_fuzz stored_block_fuzz taps_fuzz)
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

mkdir -p "$build/crashes" "$build/logs"
# One target: its exit status, and its log's final statistics on the terminal.
fuzz_one() {
  local target="$1" corpus="$build/corpus/$1" log="$build/logs/$1.log"
  mkdir -p "$corpus"
  # -timeout: one input taking this long counts as a hang.
  "$build/tools/fuzz/$target" "$corpus" "tools/fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len=8192 -timeout=10 -close_fd_mask=3 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target-" >"$log" 2>&1
}

start=$SECONDS
declare -A pids=()
failed=()
finish() {  # waits for one finished target and records it
  local pid target status
  wait -n -p pid "${!pids[@]}" && status=0 || status=$?
  target="${pids[$pid]}"
  unset "pids[$pid]"
  if [ "$status" -eq 0 ]; then
    echo "== $target: ok, $(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' "$build/logs/$target.log" | \
      grep -o '[0-9]*$') runs"
  else
    echo "== $target: FAILED (exit $status); the end of $build/logs/$target.log:"
    tail -n 30 "$build/logs/$target.log"
    failed+=("$target")
  fi
}
for target in "${targets[@]}"; do
  while [ ${#pids[@]} -ge "$jobs" ]; do finish; done
  fuzz_one "$target" &
  pids[$!]="$target"
done
while [ ${#pids[@]} -gt 0 ]; do finish; done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} of ${#targets[@]} targets (inputs in $build/crashes/)" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran $seconds s each, $jobs at a time, without a crash, leak or hang" \
  "($((SECONDS - start)) s)"
