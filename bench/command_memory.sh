#!/usr/bin/env bash
# The memory figures of the commands that estimate their need, run by hand
# (not by the test command: the models of 1,000,000 faces take minutes and
# gigabytes). Needs the benchmark build (-DMIRVAK_BENCH=ON -DMIRVAK_GUI=ON).
#
#   bash bench/command_memory.sh [build folder] [estimates|limits|all]
#
# estimates: every case of BM_CommandMemory (bench/gui/bench_command_memory.cpp)
#   in a process of its own, one line each: the case, peak_MB (through the
#   command, its scene build and the view's first paint after it, glibc's
#   free memory given back before it), build_MB (through the scene build),
#   need_MB, file_MB, need_over_peak, held_over_peak (the need with the
#   reserve kept beside it, over the peak), free_MB (the free memory the
#   process held before it, given back) and named (named over taken: the
#   need a refusal names, in a room of half the file or a tool's in no room,
#   over peak_MB; "-" where none is named); the case's error where open, the
#   merge or an import names less than its peak with the reserve, or more
#   than half as much again without. With MIRVAK_BENCH_KEEP_FREE=1 in the
#   environment, peak_MB is the resident growth with that free memory kept.
# limits: Vertex Normals and Quad2Tri on 1,000,000 faces drawn as wire, and
#   Vertex Normals textured and at the face level with the normals shown
#   (BM_ToolUnderLimit 0 to 4; the third argument picks some, e.g. "0 1"),
#   first without a limit (their growth, peak_MB), then under address-space
#   limits of the process's size before the command plus 0 to 2 times that
#   growth (0.25, 1 and 1.5 times for the last three): each run must end
#   "ran" or "refused" (with the tool's message), never by a signal, and
#   run from 1.5 times the growth on. MIRVAK_BENCH_CORES (e.g. 2,3) holds
#   these runs to those cores (taskset).
set -u
build=${1:-build}
what=${2:-all}
tools=${3:-0 1 2 3 4}
bench="$build/bench/mirvak_bench_gui"
[ -x "$bench" ] || { echo "no $bench: configure with -DMIRVAK_BENCH=ON -DMIRVAK_GUI=ON and build it"; exit 1; }

run() {  # run FILTER [ROOM_MB] [CORES]: the case's output, the exit status last
    local filter=$1 room=${2:-} cores=${3:-}
    local pin=()
    [ -n "$cores" ] && pin=(taskset -c "$cores")
    if [ -n "$room" ]; then
        MIRVAK_BENCH_ROOM_MB=$room "${pin[@]}" xvfb-run -a -s "-screen 0 1600x1200x24" "$bench" \
            --benchmark_filter="$filter" 2>&1
    else
        "${pin[@]}" xvfb-run -a -s "-screen 0 1600x1200x24" "$bench" --benchmark_filter="$filter" 2>&1
    fi
    echo "status $?"
}

field() {  # field NAME: the counter's value from a case's output on stdin
    grep -o "$1=[0-9.]*[kMmu]\?" | head -1 | sed "s/^$1=//" |
        awk '/k$/ { sub(/k$/, ""); print $1 * 1000; next } /M$/ { sub(/M$/, ""); print $1 * 1000000; next }
             /m$/ { sub(/m$/, ""); print $1 / 1000; next } /u$/ { sub(/u$/, ""); print $1 / 1000000; next }
             { print }'
}

if [ "$what" = estimates ] || [ "$what" = all ]; then
    count=$(xvfb-run -a "$bench" --benchmark_list_tests=true 2>/dev/null | grep -c '^BM_CommandMemory/')
    printf '%-52s %9s %9s %9s %9s %6s %6s %7s %6s\n' case peak_MB build_MB need_MB file_MB ratio held free_MB named
    for ((i = 0; i < count; ++i)); do
        out=$(run "BM_CommandMemory/$i/")
        line=$(grep "^BM_CommandMemory/$i/" <<<"$out" | head -1)
        name=$(sed 's/.* [A-Za-z_]*=[0-9.kmM]* //' <<<"$line")
        if grep -q "error_message\|ERROR" <<<"$line"; then
            printf 'case %d: %s\n' "$i" "$(sed 's/.*ERROR OCCURRED: //' <<<"$line")"
            continue
        fi
        named=$(field named_over_peak <<<"$line")
        printf '%-52s %9.1f %9.1f %9.1f %9.1f %6.2f %6.2f %7.1f %6s\n' "$name" "$(field peak_MB <<<"$line")" \
            "$(field build_MB <<<"$line")" "$(field need_MB <<<"$line")" "$(field file_MB <<<"$line")" \
            "$(field need_over_peak <<<"$line")" "$(field held_over_peak <<<"$line")" "$(field free_MB <<<"$line")" \
            "$([ -n "$named" ] && printf '%.2f' "$named" || echo -)"
    done
fi

if [ "$what" = limits ] || [ "$what" = all ]; then
    printf '\n%-16s %9s %9s %9s  %s\n' tool size_MB room_MB x_growth outcome
    cores=${MIRVAK_BENCH_CORES:-}
    names=("Vertex Normals" "Quad2Tri" "VN textured" "VN face level" "VN tex. face")
    for tool in $tools; do
        name=${names[$tool]}
        out=$(run "BM_ToolUnderLimit/$tool/" "" "$cores")
        growth=$(grep "^BM_ToolUnderLimit" <<<"$out" | field peak_MB)
        need=$(grep "^BM_ToolUnderLimit" <<<"$out" | field need_MB)
        size=$(grep "^BM_ToolUnderLimit" <<<"$out" | field size_MB)
        printf '%-16s %9.0f %9s %9s  growth %.0f MB, need %.0f MB\n' "$name" "$size" - - "$growth" "$need"
        steps="0 0.25 0.5 0.75 1 1.25 1.5 1.75 2"
        [ "$tool" -ge 2 ] && steps="0.25 1 1.5"
        for x in $steps; do
            room=$(awk -v g="$growth" -v x="$x" 'BEGIN { printf "%d", g * x }')
            out=$(run "BM_ToolUnderLimit/$tool/" "$room" "$cores")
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
