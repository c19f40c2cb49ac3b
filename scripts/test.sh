#!/usr/bin/env bash
# Sets up, builds and runs every test: all tests (window and view tests under
# a virtual X display), then the core tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short fixed run of every fuzz target
# (fuzz/), then a short run of every benchmark.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/setup.sh"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

echo "== build"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRVAK_GUI=ON -DMIRVAK_BENCH=ON >/dev/null
cmake --build "$root/build" -j "$jobs"

echo "== tests"
(cd "$root/build" && xvfb-run -a -s "-screen 0 1600x1200x24" ctest --output-on-failure -j "$jobs") | tee -a "$log"

echo "== core tests with sanitizers"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMIRVAK_SANITIZE=ON \
      -DMIRVAK_GUI=OFF -DMIRVAK_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
(cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -L core -j "$jobs") | tee -a "$log"

echo "== fuzzing (short fixed runs under AddressSanitizer and UndefinedBehaviorSanitizer)"
cmake -S "$root/fuzz" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build-fuzz" -j "$jobs"
bash "$root/fuzz/run.sh" "$root/build-fuzz" 20000

echo "== benchmarks (smoke run)"
"$root/build/bench/mirvak_bench" --benchmark_min_time=0.01 >/dev/null
xvfb-run -a -s "-screen 0 1600x1200x24" "$root/build/bench/mirvak_bench_gui" --benchmark_min_time=0.01 >/dev/null
echo "benchmarks ran"

# One closing line over both test runs.
awk '/tests passed, [0-9]+ tests? failed out of/ { total += $NF; failed += $4 }
     END { printf "Tests: %d passed, %d failed\n", total - failed, failed }' "$log"
