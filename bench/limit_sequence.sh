#!/usr/bin/env bash
# The limit sequence, run by hand (not by the test command): the editor with
# an unsaved edit of a generated project, short of memory, through the
# actions of BM_LimitSequence (bench/gui/bench_limit_sequence.cpp: the view's
# changes, selections, the box moves, the panels, each tool window to the
# front with mesh 0's 150 hardpoints and engine glows, the options, the
# exports, the imports and the opens, a bigger project's among them), in
# memory control groups at the process's use less the group's reclaimable
# file cache plus 5 to 150 MB (the room the program counts is then those MB
# alone: it counts the file cache as room) and under address-space limits
# (RLIMIT_AS) at its size plus 24 to 64 MB, each as built and with the
# heap's free memory not counted as room (MIRVAK_LIMIT_FREE_NOT_COUNTED=1:
# nothing given back). No run may be killed or crash; every action runs, or
# is refused with one warning; the save after the limit is lifted is whole.
#
# Needs root (a memory control group of its own per run, below the group the
# script runs in: cgroup v1 /sys/fs/cgroup/memory, or v2 where the memory
# controller is on), Xvfb,
# and the benchmark build (-DMIRVAK_BENCH=ON -DMIRVAK_GUI=ON, target
# mirvak_bench_gui). The whole of it (both sizes, every limit, both counts,
# with a run without a limit for each: 44 runs) takes about half an hour on
# a machine of 8 cores (a run without a limit some 50 s on 100,000 faces and
# 2 minutes on 300,000, a limited one 10 to 60 s; the project of 300,000
# faces is generated in 2 minutes, and a bigger one of twice the faces with
# each size); --quick takes about 3 minutes. The runs
# differ from one to the next (what the graphics driver's threads hold when
# the limit is set, and when they draw, varies): --repeat runs each again.
#
#   sudo bash bench/limit_sequence.sh [options]
#     --build DIR      the build folder (build)
#     --sizes "N ..."  the generated projects' face counts (100000 300000)
#     --groups "N ..." the memory groups' MB above the use ("5 10 15 30 50 150"; "" none)
#     --caps "N ..."   the address-space limits' MB above the size ("24 32 48 64"; "" none)
#     --counts "..."   built (the room as built) and/or free (the heap's free
#                      memory not counted) ("built free")
#     --actions "..."  some of the actions by their numbers, e.g. "1-17,80-82"
#                      (MIRVAK_LIMIT_ACTIONS; by default all of them)
#     --no-reference   no run without a limit (by default one per size and count)
#     --repeat N       each run N times (1)
#     --quick          --sizes 100000 --groups "10 50" --caps 32 --no-reference
#     --work DIR       where the projects are generated and copied for each
#                      run, and the runs' output goes (not on tmpfs: what a
#                      run writes there would count in its group and could
#                      not be reclaimed); kept, and a project generated
#                      there before is used again. By default a new folder
#                      under /var/tmp, removed at the end unless --keep
#     --keep           keep the new work folder and every run's output
#
# Each run: the project generated for its size (once, by the case) copied
# afresh; a group made for it and the case's process put in it before it
# starts; the case, which opens the project, makes its edit, sets the limit
# (the group's use less its reclaimable file cache, or the process's size,
# then, plus the MB), runs the
# actions and saves. One line per run as it ends, then the table of all,
# then per count and kind of limit how many runs did not end. A line's
# columns: the run (faces, count, limit); how it ended (end: ran to the
# end; killed: SIGKILL, the kernel's out-of-memory kill; crashed:<signal>,
# SIGABRT 6 for an abort; status:<exit status>, the case's own error, e.g.
# the project did not open); oom: the kernel's out-of-memory kills its
# group counted; of the actions, ran without a message (ran), refused with
# one warning (ref1), with more than one warning (ref+), ran with a warning
# (told: the last guard's "carried out" message), not delivered (lost: the
# case's own input found no memory); the save's verdict (whole, or what
# differs, or why it was not written); for a run that did not end, the
# action it ended in; and the driver's lines on the standard error
# ("Invalid texture upload", "LLVM ERROR ...") with their counts. The runs'
# whole output (every action's line with its message and the memory figures
# after it) stays in the work folder with --keep or --work.
set -u

build=build
sizes="100000 300000"
groups="5 10 15 30 50 150"
caps="24 32 48 64"
counts="built free"
reference=1
repeat=1
actions=""
work=""
keep=0
screen="1280x1024x24"
while [ $# -gt 0 ]; do
    case "$1" in
    --build) build=$2; shift ;;
    --sizes) sizes=$2; shift ;;
    --groups) groups=$2; shift ;;
    --caps) caps=$2; shift ;;
    --counts) counts=$2; shift ;;
    --actions) actions=$2; shift ;;
    --no-reference) reference=0 ;;
    --repeat) repeat=$2; shift ;;
    --quick) sizes=100000; groups="10 50"; caps=32; reference=0 ;;
    --work) work=$2; shift ;;
    --keep) keep=1 ;;
    *) echo "unknown option $1 (see the opening comment of $0)"; exit 2 ;;
    esac
    shift
done

bench="$(cd "$build" 2>/dev/null && pwd)/bench/mirvak_bench_gui"
[ -x "$bench" ] || { echo "no $build/bench/mirvak_bench_gui: configure with -DMIRVAK_BENCH=ON -DMIRVAK_GUI=ON and build it"; exit 1; }
command -v Xvfb >/dev/null || { echo "no Xvfb"; exit 1; }

# The memory groups: cgroup v1's memory hierarchy, each run's group made
# below the group the script runs in (whatever limit that one has stays
# over it), or cgroup v2's with the memory controller on for the groups
# below its root.
if [ -n "$groups" ]; then
    [ "$(id -u)" = 0 ] || { echo "the memory groups need root (or --groups \"\")"; exit 1; }
    if [ -f /sys/fs/cgroup/memory/memory.limit_in_bytes ] || [ -f /sys/fs/cgroup/memory/tasks ]; then
        group_root=/sys/fs/cgroup/memory$(awk -F: '$2 ~ /(^|,)memory(,|$)/ { print $3; exit }' /proc/self/cgroup)
        group_root=${group_root%/}
        [ -d "$group_root" ] || group_root=/sys/fs/cgroup/memory
        group_version=1
    elif [ -f /sys/fs/cgroup/cgroup.controllers ] && grep -qw memory /sys/fs/cgroup/cgroup.controllers; then
        group_root=/sys/fs/cgroup
        group_version=2
        grep -qw memory "$group_root/cgroup.subtree_control" || echo +memory >"$group_root/cgroup.subtree_control" ||
            { echo "cannot turn the memory controller on in $group_root"; exit 1; }
    else
        echo "no memory control group hierarchy under /sys/fs/cgroup"
        exit 1
    fi
fi

if [ -z "$work" ]; then
    work="$(mktemp -d /var/tmp/mirvak-limit-sequence.XXXXXX)"
else
    mkdir -p "$work"
    keep=1
fi
if [ "$(stat -f -c %T "$work")" = tmpfs ]; then
    echo "note: $work is on tmpfs: what the runs write there counts in their groups"
fi

# The virtual display, outside every group, on a display number of its own.
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
wm=""
for ((i = 0; i < 50; ++i)); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
if command -v openbox >/dev/null; then
    DISPLAY=":$display" openbox >"$work/openbox.log" 2>&1 &
    wm=$!
fi
current_group=""
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    [ -n "$current_group" ] && rmdir "$current_group" 2>/dev/null
    if [ "$keep" = 0 ]; then rm -rf "$work"; else echo "kept: $work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The case's output of a run and its exit status; the group (for a group
# run) made before and removed after.
#   run_case OUT GROUP_MB CAP_MB FREE SIZE
run_case() {
    local out=$1 group_mb=$2 cap_mb=$3 free=$4 size=$5 folder="$work/run" status
    rm -rf "$folder"
    cp -a "$work/project-$size" "$folder"
    local env=(DISPLAY=":$display" MIRVAK_LIMIT_FOLDER="$folder" MIRVAK_LIMIT_FACES="$size" MIRVAK_LIMIT_ACTIONS="$actions")
    [ "$free" = 1 ] && env+=(MIRVAK_LIMIT_FREE_NOT_COUNTED=1)
    [ -n "$cap_mb" ] && env+=(MIRVAK_LIMIT_AS_MB="$cap_mb")
    if [ -n "$group_mb" ]; then
        current_group="$group_root/mirvak-limit-sequence-$$"
        rmdir "$current_group" 2>/dev/null
        mkdir "$current_group" || { echo "cannot make the group $current_group"; return 1; }
        # No swap for the group: beyond its limit the kernel ends the process.
        if [ "$group_version" = 1 ]; then
            echo 0 >"$current_group/memory.swappiness" 2>/dev/null
        else
            echo 0 >"$current_group/memory.swap.max" 2>/dev/null
        fi
        env+=(MIRVAK_LIMIT_GROUP="$current_group" MIRVAK_LIMIT_MB="$group_mb")
        # (In a subshell of its own, which tells a kill to no one.)
        (
            env "${env[@]}" sh -c 'echo $$ >"$0/cgroup.procs" && exec "$@"' "$current_group" \
                "$bench" --benchmark_filter='^BM_LimitSequence' >"$out.out" 2>"$out.err"
            exit $?
        ) 2>/dev/null
        status=$?
        local kills
        if [ "$group_version" = 1 ]; then
            kills=$(awk '$1 == "oom_kill" { print $2 }' "$current_group/memory.oom_control" 2>/dev/null)
        else
            kills=$(awk '$1 == "oom_kill" { print $2 }' "$current_group/memory.events" 2>/dev/null)
        fi
        echo "${kills:-?}" >"$out.oom"
        rmdir "$current_group" 2>/dev/null
        current_group=""
    else
        (
            env "${env[@]}" "$bench" --benchmark_filter='^BM_LimitSequence' >"$out.out" 2>"$out.err"
            exit $?
        ) 2>/dev/null
        status=$?
        echo - >"$out.oom"
    fi
    echo "$status" >"$out.status"
}

# The row of a run from its output: size, count, limit, end (end: ran to
# the end and saved; killed; crashed:<signal>; status:<exit status>), the
# kernel's out-of-memory kills in its group, of the actions: ran (no
# message), refused with one warning (ref1), with more than one warning
# (ref+, whether refused or not), ran with a warning (told), not delivered
# (lost: the case's own input found no memory); the save's verdict; where
# it ended, and the driver's lines on the standard error.
row() {
    local out=$1 size=$2 count=$3 limit=$4
    local status end where save oom
    status=$(cat "$out.status")
    oom=$(cat "$out.oom")
    local ran refused more told lost
    ran=$(grep -c '^action [0-9]* .*: ran | warnings: 0 |' "$out.out")
    refused=$(grep -c '^action [0-9]* .*: refused: .* | warnings: 1 |' "$out.out")
    more=$(grep -Ec '^action [0-9]* .* \| warnings: ([2-9]|[1-9][0-9]+) \|' "$out.out")
    told=$(grep -Ec '^action [0-9]* .*: ran, told: ' "$out.out")
    lost=$(grep -c '^action [0-9]* .*: not delivered' "$out.out")
    save=$(grep '^save: ' "$out.out" | head -1 | sed 's/^save: //')
    where=""
    if [ "$status" = 0 ] && [ -n "$save" ]; then
        end="end"
    else
        if [ "$status" = 137 ]; then
            end="killed"
        elif [ "$status" -gt 128 ] 2>/dev/null; then
            end="crashed:$((status - 128))"
        else
            end="status:$status"
        fi
        # The line of the action it ended in (written before the action ran).
        where=$(grep '^action [0-9]* ' "$out.out" | tail -1 | sed 's/ | warnings.*//' | cut -c1-90)
        [ -n "$where" ] || where=$(grep -E '^(start|limit):' "$out.out" | tail -1)
        save="-"
    fi
    local driver
    driver=$(grep -E 'LLVM ERROR|Invalid texture upload|terminate called|what\(\)' "$out.err" |
        sort | uniq -c | sed 's/^ *//' | tr '\n' ';' | cut -c1-120)
    printf '%-7s %-6s %-9s %-10s %3s %4s %4s %4s %4s %4s  %-14s %s%s\n' "$size" "$count" "$limit" "$end" "$oom" "$ran" \
        "$refused" "$more" "$told" "$lost" "${save:0:60}" "$where" "${driver:+  [$driver]}"
}

header() {
    printf '%-7s %-6s %-9s %-10s %3s %4s %4s %4s %4s %4s  %-14s %s\n' faces count limit end oom ran ref1 ref+ told lost \
        save "where it ended [the driver's lines]"
}

rows="$work/rows"
: >"$rows"
header
for size in $sizes; do
    # The project of this size, made once by the case.
    if [ ! -e "$work/project-$size/limit/limit.kvz" ]; then
        DISPLAY=":$display" MIRVAK_LIMIT_FOLDER="$work/project-$size" MIRVAK_LIMIT_FACES="$size" MIRVAK_LIMIT_MAKE_ONLY=1 \
            "$bench" --benchmark_filter='^BM_LimitSequence' >"$work/make-$size.log" 2>&1 ||
            { cat "$work/make-$size.log"; exit 1; }
    fi
    for count in $counts; do
        free=0
        [ "$count" = free ] && free=1
        limits=()
        [ "$reference" = 1 ] && limits+=("none")
        for mb in $groups; do limits+=("group+$mb"); done
        for mb in $caps; do limits+=("as+$mb"); done
        for limit in "${limits[@]}"; do
            group_mb="" cap_mb=""
            case "$limit" in
            group+*) group_mb=${limit#group+} ;;
            as+*) cap_mb=${limit#as+} ;;
            esac
            for ((r = 1; r <= repeat; ++r)); do
                out="$work/out-$size-$count-$limit-$r"
                run_case "$out" "$group_mb" "$cap_mb" "$free" "$size"
                line=$(row "$out" "$size" "$count" "$limit")
                echo "$line"
                echo "$line" >>"$rows"
            done
        done
    done
done

echo
echo "== the table"
header
sort -s -k1,1n -k2,2 "$rows"
echo
echo "== the clicks on mesh rows that ran (actions 'a click on mesh row N ...'): their median and longest ms per run"
for out in "$work"/out-*.out; do
    [ -e "$out" ] || continue
    grep -E '^action [0-9]+ a click on mesh row [0-9]+[^:]*: ran \|' "$out" |
        sed -E 's/.*\| warnings: [0-9]+ \| ([0-9]+) ms.*/\1/' | sort -n |
        awk -v run="$(basename "$out" .out | sed 's/^out-//')" '{ v[NR] = $1 }
            END { if (NR) printf "%-32s %2d clicks, median %s ms, longest %s ms\n", run, NR, v[int((NR + 1) / 2)], v[NR] }'
done
echo
echo "== runs that did not end, of the runs; runs with an action of more than one warning"
for count in $counts; do
    for kind in group as; do
        awk -v c="$count" -v k="$kind+" '$2 == c && index($3, k) == 1 {
                n++; killed += $4 == "killed"; crashed += $4 ~ /^crashed/; other += $4 ~ /^status/; more += $8 > 0 }
            END { if (n) printf "%-6s %-6s killed %d, crashed %d, ended otherwise %d of %d runs; more than one warning in %d\n",
                                c, k, killed, crashed, other, n, more }' "$rows"
    done
done
