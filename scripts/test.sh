#!/usr/bin/env bash
# Installs what is missing and runs the whole test suite:
#   1. the platform seam check (no SDL, Qt or POSIX inside the game's logic),
#   2. a build with warnings as errors and its tests,
#   3. the same tests in an AddressSanitizer + UndefinedBehaviorSanitizer build,
#   4. every libFuzzer target, built with clang and warnings as errors, for a short
#      while on its seed corpus.
# KORVALEN_QUICK=1 runs only steps 1 and 2.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
bash "$root/scripts/setup.sh"
bash "$root/scripts/check-platform-seam.sh"

echo "== build with warnings as errors, and tests"
cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALEN_WERROR=ON
cmake --build "$root/build-test" -j "$jobs"
ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs"
[ "${KORVALEN_QUICK:-0}" = 1 ] && exit 0

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build, and tests"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVALEN_WERROR=ON \
  -DKORVALEN_SANITIZE=ON -DKORVALEN_BENCH=OFF
cmake --build "$root/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

echo "== libFuzzer targets"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALEN_WERROR=ON \
  -DKORVALEN_FUZZ=ON -DKORVALEN_TESTS=OFF -DKORVALEN_BENCH=OFF -DKORVALEN_EDITOR=OFF
cmake --build "$root/build-fuzz" -j "$jobs"
ctest --test-dir "$root/build-fuzz" --output-on-failure -L fuzz -j "$jobs"
