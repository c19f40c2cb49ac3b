#!/usr/bin/env bash
# Runs the tests of one GoogleTest program in a few processes at once: the
# tests are dealt (round-robin, or by --times below) into about three groups
# per worker, and each worker runs group after group, one process per
# group. With --display each worker runs under its own xvfb-run -a display
# of 1280 x 1024 (windows of two processes on one display would take the
# focus from each other; at that size the view window covers a strip of the
# tool windows, as on larger screens, with fewer pixels to draw and compose
# in software). Usage:
#   scripts/run_gtest.sh [--display] [--jobs N] [--timeout S] [--counts FILE]
#                        [--times FILE] [--record FILE] NAME PROGRAM [ARGUMENTS...]
# --jobs: workers (default: the cores this process may use); --timeout:
# seconds one group may take (default 900); --counts: a line "passed failed
# skipped" is added to FILE. Every failing test is named, with its output
# (a test whose process crashed or timed out with what it printed up to
# there; the tests after it run in a new process); a group whose process
# fails after its tests passed (a leak found at exit) counts its tests as
# failed. Exits non-zero when a test failed or did not run.
# --times: the seconds each test took in an earlier run, a line "NAME
# SECONDS" each (what --record writes): the tests are then dealt heaviest
# first, each into the group that holds the least so far (a test counts a
# hundredth of a second more, for its share of the process; one not named
# counts a second), and the heaviest groups are taken first, so that no
# long test starts when the others are done. A file out of date only deals
# less evenly. --record: writes the seconds of every test run, once all of
# them passed or were skipped; with a test filter in ARGUMENTS those tests'
# lines are written anew and the other tests' kept (those the program no
# longer has dropped).
set -euo pipefail

display=0
jobs="$(nproc)"
timeout=900
counts=""
times=""
record=""
while [ $# -gt 0 ]; do
    case "$1" in
    --display) display=1; shift ;;
    --jobs) jobs="$2"; shift 2 ;;
    --timeout) timeout="$2"; shift 2 ;;
    --counts) counts="$2"; shift 2 ;;
    --times) times="$2"; shift 2 ;;
    --record) record="$2"; shift 2 ;;
    --worker) break ;;
    *) break ;;
    esac
done

# One worker: takes groups from the queue (a rename succeeds for one worker
# only) until none is left. When a group's process stops inside a test (a
# crash, a sanitizer's report, the time limit), the tests it had not
# started yet run in a process of their own, as a group of their own.
if [ "${1:-}" = "--worker" ]; then
    dir="$2"; timeout="$3"; shift 3
    run_group() {
        local g="$1" rc=0
        shift
        timeout -k 10 "$timeout" "$@" --gtest_filter="$(cat "$dir/taken/$g")" \
            >"$dir/out/$g.log" 2>&1 </dev/null || rc=$?
        echo "$rc" >"$dir/out/$g.rc"
        [ "$rc" != 0 ] || return 0
        awk '/^\[ RUN      \] / { print $4 }' "$dir/out/$g.log" | LC_ALL=C sort >"$dir/out/$g.started"
        [ -s "$dir/out/$g.started" ] || return 0
        tr ':' '\n' <"$dir/taken/$g" | LC_ALL=C sort | LC_ALL=C comm -23 - "$dir/out/$g.started" >"$dir/out/$g.rest"
        [ -s "$dir/out/$g.rest" ] || return 0
        paste -sd: "$dir/out/$g.started" >"$dir/taken/$g"
        paste -sd: "$dir/out/$g.rest" >"$dir/taken/$g.rest"
        run_group "$g.rest" "$@"
    }
    for group in "$dir"/queue/*; do
        name="${group##*/}"
        mv "$group" "$dir/taken/$name" 2>/dev/null || continue
        run_group "$name" "$@"
    done
    exit 0
fi

name="$1"
program="$2"
shift 2
[ "$jobs" -ge 1 ] || jobs=1
dir="$(mktemp -d "${TMPDIR:-/tmp}/mirvak-tests.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/queue" "$dir/taken" "$dir/out"

# The full names of the tests, in the program's order (a window test
# program lists them without a display).
QT_QPA_PLATFORM=offscreen "$program" "$@" --gtest_list_tests </dev/null >"$dir/list.txt" 2>"$dir/list.err" || {
    cat "$dir/list.err" "$dir/list.txt"
    echo "$name: the tests could not be listed"
    exit 1
}
awk '/^[^ ]/ { suite = $1; next }
     /^  [^ ]/ { print suite $1 }' "$dir/list.txt" >"$dir/tests.txt"
total="$(wc -l <"$dir/tests.txt")"
if [ "$total" -eq 0 ]; then
    echo "$name: no test found"
    exit 1
fi

groups=$((jobs * 3))
[ "$groups" -le "$total" ] || groups="$total"
if [ -n "$times" ] && [ -s "$times" ]; then
    # Tests by their seconds, heaviest first (ties in the program's order),
    # each to the lightest group; the groups named in the order of their
    # load, heaviest first, as the workers take them.
    awk 'FNR == NR { seconds[$1] = $2 + 0.01; next } { print (($0 in seconds) ? seconds[$0] : 1), FNR, $0 }' \
        "$times" "$dir/tests.txt" | LC_ALL=C sort -k1,1gr -k2,2n |
        awk -v n="$groups" -v dir="$dir/queue" '
            { best = 0
              for (g = 1; g < n; ++g) if (load[g] < load[best]) best = g
              load[best] += $1; names[best] = names[best] (names[best] == "" ? "" : ":") $3 }
            END {
              for (g = 0; g < n; ++g) rank[g] = g
              for (i = 1; i < n; ++i)
                  for (j = i; j > 0 && load[rank[j]] > load[rank[j - 1]]; --j) {
                      t = rank[j]; rank[j] = rank[j - 1]; rank[j - 1] = t
                  }
              for (i = 0; i < n; ++i)
                  if (names[rank[i]] != "") {
                      f = sprintf("%s/%04d", dir, i); print names[rank[i]] > f; close(f)
                  }
            }'
else
    awk -v n="$groups" -v dir="$dir/queue" '
        { g = sprintf("%s/%04d", dir, (NR - 1) % n); printf "%s%s", (seen[g]++ ? ":" : ""), $0 > g }
        END { for (g in seen) close(g) }' "$dir/tests.txt"
fi

self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
pids=()
for ((w = 0; w < jobs; ++w)); do
    if [ "$display" = 1 ]; then
        xvfb-run -a -s "-screen 0 1280x1024x24" bash "$self" --worker "$dir" "$timeout" "$program" "$@" &
        sleep 0.2  # xvfb-run -a takes the first display without a lock file
    else
        bash "$self" --worker "$dir" "$timeout" "$program" "$@" &
    fi
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

# Per group: the tests that passed, were skipped or failed, and the output
# of each that did not pass.
passed=0
skipped=0
failedNames=()
for group in "$dir"/queue/* "$dir"/taken/*; do
    [ -e "$group" ] || continue
    g="${group##*/}"
    log="$dir/out/$g.log"
    rc="$(cat "$dir/out/$g.rc" 2>/dev/null || echo none)"
    tr ':' '\n' <"$group" | LC_ALL=C sort >"$dir/want"
    if [ "$rc" = none ]; then
        echo "---- $name: these tests did not run (no worker took them):"
        cat "$dir/want"
        mapfile -t -O "${#failedNames[@]}" failedNames <"$dir/want"
        continue
    fi
    # Ends of tests: OK, SKIPPED, FAILED; a test with a start and no end
    # stopped the process.
    awk '/^\[ RUN      \] / { current = $4; text = $0 "\n"; next }
         current == "" { next }
         { text = text $0 "\n"; test = $4; sub(/,$/, "", test) }
         /^\[       OK \] / && test == current { print "ok", current > "/dev/stderr"; current = ""; next }
         /^\[  SKIPPED \] / && test == current { print "skipped", current > "/dev/stderr"; current = ""; next }
         /^\[  FAILED  \] / && test == current { printf "%s", text; print "failed", current > "/dev/stderr"; current = ""; next }
         END { if (current != "") { printf "%s", text; print "stopped", current > "/dev/stderr" } }' \
        "$log" >"$dir/failed.txt" 2>"$dir/ends.txt"
    grep '^ok ' "$dir/ends.txt" | cut -d' ' -f2 | LC_ALL=C sort >"$dir/ok" || true
    grep '^skipped ' "$dir/ends.txt" | cut -d' ' -f2 | LC_ALL=C sort >"$dir/skipped" || true
    if [ "$rc" != 0 ] && [ ! -s "$dir/ends.txt" ]; then
        echo "---- $name: the process of these tests exited with $rc before its first test:"
        cat "$dir/want" "$log"
        mapfile -t -O "${#failedNames[@]}" failedNames <"$dir/want"
        continue
    fi
    if [ "$rc" != 0 ] && ! grep -qv '^ok \|^skipped ' "$dir/ends.txt"; then
        # Every test of the process passed, yet it failed: what it printed
        # after its last test tells why (a leak report, say).
        echo "---- $name: the process of these tests exited with $rc after they passed:"
        cat "$dir/want"
        awk '/^\[       OK \] |^\[  SKIPPED \] / { tail = ""; next } { tail = tail $0 "\n" } END { printf "%s", tail }' "$log"
        mapfile -t -O "${#failedNames[@]}" failedNames <"$dir/want"
        continue
    fi
    if [ -s "$dir/failed.txt" ]; then
        echo "---- $name: output of the failing tests (exit code $rc):"
        cat "$dir/failed.txt"
        if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then echo "(stopped after $timeout s)"; fi
    fi
    passed=$((passed + $(wc -l <"$dir/ok")))
    skipped=$((skipped + $(wc -l <"$dir/skipped")))
    mapfile -t -O "${#failedNames[@]}" failedNames < <(LC_ALL=C sort "$dir/ok" "$dir/skipped" | LC_ALL=C comm -23 "$dir/want" -)
done

failed="${#failedNames[@]}"
for t in "${failedNames[@]}"; do echo "FAILED: $name: $t"; done
# The seconds recorded only from a run of every test that passed: a test
# missing from the file would be dealt as a second.
if [ -n "$record" ]; then
    if [ "$failed" -eq 0 ] && [ $((passed + skipped)) -eq "$total" ]; then
        cat "$dir"/out/*.log | awk '/^\[(       OK|  SKIPPED) \] .* \([0-9]+ ms\)$/ {
            ms = $(NF - 1); sub(/^\(/, "", ms); printf "%s %.3f\n", $4, ms / 1000 }' >"$dir/recorded"
        # The earlier seconds of the program's other tests stay.
        QT_QPA_PLATFORM=offscreen "$program" --gtest_list_tests </dev/null 2>/dev/null |
            awk '/^[^ ]/ { suite = $1; next } /^  [^ ]/ { print suite $1 }' >"$dir/all.txt" || true
        touch "$record"
        awk -v ran="$dir/tests.txt" -v all="$dir/all.txt" '
            BEGIN { while ((getline t < ran) > 0) run[t] = 1; while ((getline t < all) > 0) has[t] = 1 }
            FILENAME == ARGV[1] { if (!($1 in run) && ($1 in has)) print; next }
            { print }' "$record" "$dir/recorded" | LC_ALL=C sort >"$dir/times.new"
        mv "$dir/times.new" "$record"
    else
        echo "$name: not every test passed, $record not written"
    fi
fi
summary="$name: $passed of $total tests passed"
[ "$skipped" -eq 0 ] || summary="$summary, $skipped skipped"
echo "$summary"
if [ -n "$counts" ]; then echo "$passed $failed $skipped" >>"$counts"; fi
[ "$failed" -eq 0 ] && [ $((passed + skipped)) -eq "$total" ]
