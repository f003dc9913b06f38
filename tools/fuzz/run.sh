#!/usr/bin/env bash
# Builds the fuzz targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer + libFuzzer) in
# build/fuzz and runs each for N seconds (default 20), starting from tools/fuzz/corpus/<target>/.
# New inputs go to build/fuzz/corpus/<target>/, crashes to build/fuzz/crashes/; the seed corpus in
# the source tree is never changed. Exits non-zero when a target crashes, leaks or fails to build
# (every target still runs, so one run reports all of them).
# Usage: tools/fuzz/run.sh [seconds] [jobs]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-20}"
jobs="${2:-8}"
build=build/fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DPROJECT_FUZZ=ON -DPROJECT_SANITIZE=ON -DPROJECT_BUILD_TESTS=OFF -DPROJECT_BUILD_BENCHMARKS=OFF >/dev/null
targets=(base64_fuzz uncompress_fuzz net_fuzz tmx_fuzz plist_fuzz)
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

mkdir -p "$build/crashes"
failed=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: $seconds s"
  if ! "$build/tools/fuzz/$target" "$corpus" "tools/fuzz/corpus/$target" \
      -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$target-"; then
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} of ${#targets[@]} targets (inputs in $build/crashes/)" >&2
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran $seconds s each without a crash or leak"
