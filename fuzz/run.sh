#!/usr/bin/env bash
# Runs every fuzz target for a fixed number of inputs, starting from the
# seed corpus our writers make. Usage:
#   fuzz/run.sh <build folder> [runs per target]
# The build folder is a configured and built fuzz project, or the program's
# sanitizer build with -DMIRVAK_FUZZ=ON (see README.md).
# Each run starts from the seeds alone (with FUZZ_KEEP_CORPUS=1 it goes on
# from the inputs earlier runs found); new inputs go to
# <build folder>/corpus/<target>, crashing ones to <build folder>/artifacts/.
# The targets run side by side, as many at once as there are cores (or
# FUZZ_JOBS); each reports in the order below. The script fails when a
# target fails.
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

targets=(fuzz_opt_reader:opt fuzz_project_file:project fuzz_project_roundtrip:project fuzz_texture_bitmap:bitmap
         fuzz_obj_reader:obj fuzz_dxf_reader:dxf fuzz_options_file:options)
jobs="${FUZZ_JOBS:-$(nproc)}"
for entry in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    target="${entry%%:*}"
    (if run_target "$target" "${entry#*:}"; then echo 0; else echo 1; fi) >"$build/$target.result" 2>&1 &
done
wait

status=0
for entry in "${targets[@]}"; do
    target="${entry%%:*}"
    result="$build/$target.result"
    sed '$d' "$result"
    [ "$(tail -n 1 "$result")" = 0 ] || status=1
done
exit $status
