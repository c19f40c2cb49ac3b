#!/usr/bin/env bash
# Runs every fuzz target for a fixed number of inputs, starting from the
# seed corpus our writers make. Usage:
#   fuzz/run.sh <build folder> [runs per target]
# The build folder is a configured and built fuzz project (see README.md).
# Each run starts from the seeds alone (with FUZZ_KEEP_CORPUS=1 it goes on
# from the inputs earlier runs found); new inputs go to
# <build folder>/corpus/<target>, crashing ones to <build folder>/artifacts/.
# The script fails when a target fails.
set -euo pipefail
build="$1"
runs="${2:-20000}"
seeds="$build/seeds"
rm -rf "$seeds"
"$build/make_fuzz_seeds" "$seeds"
mkdir -p "$build/artifacts"

run_target() {
    local target="$1" kind="$2"
    local corpus="$build/corpus/$target"
    if [ "${FUZZ_KEEP_CORPUS:-0}" != 1 ]; then rm -rf "$corpus"; fi
    mkdir -p "$corpus"
    local log="$build/$target.log"
    if ! "$build/$target" -runs="$runs" -seed=1 -max_total_time=150 -rss_limit_mb=2048 -timeout=10 \
           -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
           "$corpus" "$seeds/$kind" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "$target: FAILED (log: $log)"
        return 1
    fi
    echo "$target: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') inputs, no failure"
}

status=0
run_target fuzz_opt_reader opt || status=1
run_target fuzz_project_file project || status=1
run_target fuzz_project_roundtrip project || status=1
run_target fuzz_texture_bitmap bitmap || status=1
run_target fuzz_obj_reader obj || status=1
run_target fuzz_dxf_reader dxf || status=1
exit $status
