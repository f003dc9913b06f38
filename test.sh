#!/usr/bin/env bash
# Installs what the project needs, builds it from scratch with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
jobs=$(nproc)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# A short fuzz run of every target (about 10 s each, as many at a time as there are cores) in build/fuzz,
# when clang and libFuzzer are here.
fuzz_probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if command -v clang++ >/dev/null &&
   echo "$fuzz_probe" | clang++ -fsanitize=fuzzer -x c++ - -o /dev/null 2>/dev/null; then
  tools/fuzz/run.sh "${FUZZ_SECONDS:-10}" "$jobs"
else
  echo "fuzz: skipped (no clang with libFuzzer)"
fi
# The tests last, so that ctest's summary closes the output.
ctest --preset asan -j "$jobs"
