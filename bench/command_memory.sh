#!/usr/bin/env bash
# The memory figures of the commands that estimate their need, run by hand
# (not by the test command: the models of 1,000,000 faces take minutes and
# gigabytes). Needs the benchmark build (-DMIRVAK_BENCH=ON -DMIRVAK_GUI=ON).
#
#   bash bench/command_memory.sh [build folder] [estimates|limits|all]
#
# estimates: every case of BM_CommandMemory (bench/gui/bench_command_memory.cpp)
#   in a process of its own, one line each: the case, peak_MB (through the
#   command's scene build), paint_MB, need_MB, file_MB, need_over_peak and
#   need_over_painted (the peak with the next paint).
# limits: Vertex Normals and Quad2Tri on 1,000,000 faces, first without a
#   limit (their growth, peak_MB), then under address-space limits of the
#   process's size before the command plus 0 to 2 times that growth: each
#   run must end "ran" or "refused" (with the tool's message), never by a
#   signal, and run from 1.5 times the growth on.
set -u
build=${1:-build}
what=${2:-all}
bench="$build/bench/mirvak_bench_gui"
[ -x "$bench" ] || { echo "no $bench: configure with -DMIRVAK_BENCH=ON -DMIRVAK_GUI=ON and build it"; exit 1; }

run() {  # run FILTER [ROOM_MB]: the case's output, the exit status last
    local filter=$1 room=${2:-}
    if [ -n "$room" ]; then
        MIRVAK_BENCH_ROOM_MB=$room xvfb-run -a -s "-screen 0 1600x1200x24" "$bench" \
            --benchmark_filter="$filter" 2>&1
    else
        xvfb-run -a -s "-screen 0 1600x1200x24" "$bench" --benchmark_filter="$filter" 2>&1
    fi
    echo "status $?"
}

field() {  # field NAME: the counter's value from a case's output on stdin
    grep -o "$1=[0-9.]*[kM]\?" | head -1 | sed "s/^$1=//" |
        awk '/k$/ { sub(/k$/, ""); print $1 * 1000; next } /M$/ { sub(/M$/, ""); print $1 * 1000000; next }
             /m$/ { sub(/m$/, ""); print $1 / 1000; next } { print }'
}

if [ "$what" = estimates ] || [ "$what" = all ]; then
    count=$(xvfb-run -a "$bench" --benchmark_list_tests=true 2>/dev/null | grep -c '^BM_CommandMemory/')
    printf '%-52s %9s %9s %9s %9s %6s %8s\n' case peak_MB paint_MB need_MB file_MB ratio +paint
    for ((i = 0; i < count; ++i)); do
        out=$(run "BM_CommandMemory/$i/")
        line=$(grep "^BM_CommandMemory/$i/" <<<"$out" | head -1)
        name=$(sed 's/.* [A-Za-z_]*=[0-9.kmM]* //' <<<"$line")
        if grep -q "error_message\|ERROR" <<<"$line"; then
            printf '%-52s %s\n' "case $i" "$(sed 's/.*ERROR OCCURRED: //' <<<"$line")"
            continue
        fi
        printf '%-52s %9.1f %9.1f %9.1f %9.1f %6.2f %8.2f\n' "$name" "$(field peak_MB <<<"$line")" \
            "$(field paint_MB <<<"$line")" "$(field need_MB <<<"$line")" "$(field file_MB <<<"$line")" \
            "$(field need_over_peak <<<"$line")" "$(field need_over_painted <<<"$line")"
    done
fi

if [ "$what" = limits ] || [ "$what" = all ]; then
    printf '\n%-16s %9s %9s %9s  %s\n' tool size_MB room_MB x_growth outcome
    for tool in 0 1; do
        name=$([ $tool = 0 ] && echo "Vertex Normals" || echo "Quad2Tri")
        out=$(run "BM_ToolUnderLimit/$tool/")
        growth=$(grep "^BM_ToolUnderLimit" <<<"$out" | field peak_MB)
        need=$(grep "^BM_ToolUnderLimit" <<<"$out" | field need_MB)
        size=$(grep "^BM_ToolUnderLimit" <<<"$out" | field size_MB)
        printf '%-16s %9.0f %9s %9s  growth %.0f MB, need %.0f MB\n' "$name" "$size" - - "$growth" "$need"
        for x in 0 0.25 0.5 0.75 1 1.25 1.5 1.75 2; do
            room=$(awk -v g="$growth" -v x="$x" 'BEGIN { printf "%d", g * x }')
            out=$(run "BM_ToolUnderLimit/$tool/" "$room")
            status=$(grep '^status ' <<<"$out" | tail -1 | cut -d' ' -f2)
            outcome=$(grep '^outcome: ' <<<"$out" | head -1 | sed 's/^outcome: //')
            if [ -z "$outcome" ]; then
                outcome="ended with status $status"
                [ "$status" -gt 128 ] 2>/dev/null && outcome="ended by signal $((status - 128))"
            fi
            size=$(grep "^BM_ToolUnderLimit" <<<"$out" | field size_MB)
            printf '%-16s %9.0f %9d %9s  %s\n' "$name" "${size:-0}" "$room" "$x" "$outcome"
        done
    done
fi
