#!/usr/bin/env bash
# Sets up, builds and runs every test, in two lines of work side by side:
#  - the program (build/): the two test programs built first, then the core
#    tests beside the window and view tests (each group of them on a virtual
#    X display of its own), and beside them the rest of the build (the
#    benchmarks, the editor) and a short run of every benchmark;
#  - the core tests again and the fuzz targets (fuzz/), built with clang on
#    one core library under AddressSanitizer and UndefinedBehaviorSanitizer
#    at -O1 (build-asan/): the core tests, and beside them a short fixed run
#    of every fuzz target; before them, the check that every file compiles
#    on its own (scripts/check_includes.py).
# The first line runs at normal priority, the other far lower, so that it takes
# the cores the first leaves idle. Each step's output is shown when it
# ends; then the steps' times and one closing line over all the tests.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"
bash "$root/scripts/setup.sh"
# Temporary files (the tests' and benchmarks' folders, the compilers' files)
# in memory where there is room: the tests save through fsync, which waits
# long on a busy disk and costs nothing on tmpfs.
if [ -d /dev/shm ] && [ -w /dev/shm ] && [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 4000000 ]; then
    TMPDIR="$(mktemp -d /dev/shm/mirvak-test.XXXXXX)"
    chmod 1777 "$TMPDIR"  # as /tmp: the tests of files of another user need it
    export TMPDIR
fi
logs="$(mktemp -d)"
trap 'rm -rf "$logs"; if [ "${TMPDIR:-}" != "${TMPDIR#/dev/shm/mirvak-test.}" ]; then rm -rf "$TMPDIR"; fi' EXIT
counts="$logs/counts"
: >"$counts"
: >"$logs/steps"
start="$(date +%s)"
run_tests=(bash "$root/scripts/run_gtest.sh")

# step NAME COMMAND...: runs the command with its output kept, then shows
# the output under the step's name and notes the step's times: begin and
# end (seconds from the start) and the processor time of all its processes.
step() {
    local name="$1" from to cpu rc=0 output="$logs/step.$BASHPID" cpufile="$logs/cpu.$BASHPID"
    shift
    from="$(date +%s)"
    (
        set +e
        "$@"
        status=$?
        times >"$cpufile"
        exit "$status"
    ) >"$output" 2>&1 </dev/null || rc=$?
    to="$(date +%s)"
    cpu="$(awk 'NR == 2 { n = split($0, t, /[ms ]+/); for (i = 1; i < n; i += 2) s += t[i] * 60 + t[i + 1]; printf "%d", s }' \
        "$cpufile" 2>/dev/null || echo '?')"
    {
        flock 9
        echo "== $name ($((to - from)) s)"
        cat "$output"
        if [ "$rc" != 0 ]; then echo "== $name: FAILED (exit code $rc)"; fi
        printf '%-32s %6d %6d %7s  %s\n' "$name" $((from - start)) $((to - start)) "$cpu" \
            "$([ "$rc" = 0 ] && echo ok || echo FAILED)" >>"$logs/steps"
    } 9>>"$logs/lock"
    return "$rc"
}

# A benchmark program's smoke run in a few processes; with --display each
# under its own display. It shows that every benchmark runs and ends, not
# how fast: each runs one iteration (or the count it fixes) on the smaller
# sizes of MIRVAK_BENCH_SMOKE (bench/bench_size.h). A benchmark that reports
# an error fails the step. The window benchmarks' processes each generate
# the standard model once (the memory benchmarks theirs afresh); the
# software rasteriser draws in their own thread (LP_NUM_THREADS=0): the
# processes keep the cores busy, and its rasterising threads would cost
# more than they give.
bench_smoke() {
    local display=0
    if [ "$1" = --display ]; then
        display=1
        shift
    fi
    local label="$1" program="$2" n=0 names=() status=0
    # The names as regular expressions matching them alone.
    mapfile -t names < <(MIRVAK_BENCH_SMOKE=1 QT_QPA_PLATFORM=offscreen "$program" --benchmark_list_tests | sed 's/[][()*+?{}|^$.\\]/\\&/g')
    local groups="$jobs"
    [ "${#names[@]}" -ge "$groups" ] || groups="${#names[@]}"
    local filters=()
    for name in "${names[@]}"; do
        local g=$((n % groups))
        filters[g]="${filters[g]:+${filters[g]}|}$name"
        n=$((n + 1))
    done
    local pids=() run=()
    # A screen of 800 x 600: the windows fit it as on any screen, with
    # fewer pixels to draw (a tenth of the run's processor time).
    [ "$display" = 0 ] || run=(xvfb-run -a -s "-screen 0 800x600x24")
    for ((g = 0; g < groups; ++g)); do
        MIRVAK_BENCH_SMOKE=1 LP_NUM_THREADS=0 "${run[@]}" "$program" --benchmark_min_time=0 --benchmark_filter="^(${filters[g]})\$" \
            >"$logs/bench.$label.$g" 2>&1 &
        pids+=($!)
        [ "$display" = 0 ] || sleep 0.2
    done
    for ((g = 0; g < groups; ++g)); do
        if ! wait "${pids[g]}"; then
            cat "$logs/bench.$label.$g"
            echo "$label: a process of these failed: ${filters[g]}"
            status=1
        elif grep -q 'ERROR OCCURRED' "$logs/bench.$label.$g"; then
            grep 'ERROR OCCURRED' "$logs/bench.$label.$g"
            echo "$label: a benchmark of these reported an error: ${filters[g]}"
            status=1
        fi
    done
    [ "$status" != 0 ] || echo "$label: ${#names[@]} ran"
    return "$status"
}

program_line() {
    # The program's code as RelWithDebInfo makes it, without the debug
    # information (GCC's code does not depend on -g).
    step "configure" cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DMIRVAK_GUI=ON -DMIRVAK_BENCH=ON -DMIRVAK_UNITY=ON || return 1
    # The test programs first, so that their tests start while the rest
    # (the benchmarks, the editor) builds.
    step "build" cmake --build "$root/build" -j "$jobs" --target core_tests gui_tests || return 1
    local status=0
    step "layer rule" bash "$root/scripts/check_layers.sh" || status=1
    # The check's own cases, beside the tests.
    step "layer rule's own test" bash "$root/scripts/check_layers_test.sh" &
    local layerTest=$!
    # The rest of the build and the benchmarks' smoke run beside the tests,
    # the smoke run at lower priority (the build first: the benchmarks are
    # the longest line of the run).
    (
        step "build the rest" cmake --build "$root/build" -j "$jobs" || exit 1
        renice -n 15 -p "$BASHPID" >/dev/null
        benches=0
        # Side by side: the window benchmarks are the longer, the last step
        # of the run.
        step "core benchmarks" bench_smoke "core benchmarks" "$root/build/bench/mirvak_bench" &
        core=$!
        step "window benchmarks" bench_smoke --display "window benchmarks" "$root/build/bench/mirvak_bench_gui" ||
            benches=1
        wait "$core" || benches=1
        exit "$benches"
    ) &
    local benchmarks=$!
    # The core tests beside the window and view tests: neither keeps every
    # core busy all the time by itself.
    step "core tests" "${run_tests[@]}" --counts "$counts" --times "$root/tests/core_test_times.txt" "core tests" \
        "$root/build/tests/core_tests" &
    local core=$!
    # The software rasteriser with two threads of its own in each test
    # process (by default as many as there are cores, in every one of them):
    # it still queues what a frame draws, as it does on the users' machines,
    # and the processes take a sixth less of the processors.
    # Dealt by the seconds each test took when they were last recorded
    # (tests/gui_test_times.txt; the core tests by tests/core_test_times.txt),
    # the longest first.
    step "window and view tests" env LP_NUM_THREADS=2 "${run_tests[@]}" --display --counts "$counts" \
        --times "$root/tests/gui_test_times.txt" "window and view tests" "$root/build/tests/gui_tests" || status=1
    wait "$core" || status=1
    wait "$layerTest" || status=1
    wait "$benchmarks" || status=1
    return "$status"
}

sanitizer_line() {
    renice -n 15 -p "$BASHPID" >/dev/null
    # Line tables only: the sanitizers' reports name files and lines. The
    # fuzz targets share the core library (clang compiles the core and the
    # core tests in about half GCC's time under the sanitizers).
    step "configure sanitizers" cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DMIRVAK_SANITIZE=ON -DMIRVAK_FUZZ=ON \
        -DMIRVAK_GUI=OFF -DMIRVAK_BENCH=OFF -DMIRVAK_UNITY=ON || return 1
    step "build sanitizers" cmake --build "$root/build-asan" -j "$jobs" || return 1
    local status=0
    # Every file compiles on its own, as the default build compiles it (the
    # batches above would hide a missing include): those changed since they
    # last passed, with the flags of both builds (the program's is
    # configured by now); beside the tests.
    step "each file on its own" python3 "$root/scripts/check_includes.py" --jobs "$jobs" "$root/build" \
        "$root/build-asan" &
    local standalone=$!
    # Short fixed fuzz runs beside the tests.
    step "fuzzing" bash "$root/fuzz/run.sh" "$root/build-asan" 20000 &
    local fuzzing=$!
    step "core tests with sanitizers" env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "${run_tests[@]}" --counts "$counts" --times "$root/tests/core_test_times.txt" "core tests with sanitizers" \
        "$root/build-asan/tests/core_tests" ||
        status=1
    wait "$fuzzing" || status=1
    wait "$standalone" || status=1
    return "$status"
}

program_line &
program=$!
sanitizer_line &
sanitizer=$!
status=0
wait "$program" || status=1
wait "$sanitizer" || status=1

echo "== steps ($jobs cores; seconds: begin and end from the start, processor time)"
cat "$logs/steps"
echo "whole run: $(($(date +%s) - start)) s"

# One closing line over the three test runs.
awk '{ passed += $1; failed += $2; skipped += $3 }
     END { printf "Tests: %d passed, %d failed", passed, failed
           if (skipped > 0) printf ", %d skipped", skipped
           printf "\n" }' "$counts"
exit "$status"
