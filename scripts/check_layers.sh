#!/usr/bin/env bash
# Holds src/ to the layer rule of ARCHITECTURE.md ("Layers"): which files of
# the program a file may include, by the layer its folder is in.
#  - The core, src/<subsystem>/*.{h,cpp}: of the program only its own folder
#    and the folders its row below allows; nothing of a gui/ folder, of ui/
#    or of view/control/, and no Qt or OpenGL header. Every folder under
#    src/ but ui/ is a subsystem and has a row.
#  - The controls and dialogs, src/ui/: the core, ui/ and Qt; no OpenGL.
#  - The view control, src/view/control/: the core, ui/, view/control/, Qt
#    and OpenGL.
#  - The windows and handlers, src/<subsystem>/gui/: everything, but
#    view/gui/ includes nothing of app/ (the main window) or of another
#    window's gui/ folder: it asks its host (view/gui/view_host.h).
#  - Every file is in one of those folders; an include of the program names
#    its file from src/ ("model/state.h") and the file is there.
#  - No file includes itself back through others (no circle of includes),
#    and two folders include each other only when one of them is app/gui/.
# Prints each include that breaks the rule with its file and line and the
# rule, and exits non-zero when there is one.
#
#   scripts/check_layers.sh [TREE]   # TREE: the folder holding src/ (the repository's)
#
# scripts/check_layers_test.sh shows that each rule is caught, on copies of
# src/.
set -euo pipefail
if [ $# -gt 0 ]; then cd "$1"; else cd "$(dirname "$0")/.."; fi
[ -d src ] || { echo "no src/ folder in $(pwd)"; exit 2; }

# The subsystem, then the folders of the core it may include besides its own.
allowed='
util
model     util
app       model util
view      model util
panels    model util
project   model util
opt       model util
hitzone   model util
hardpoint model util
geometry  model util panels
texture   model util panels
tools     model util opt project geometry
'

folders=()
for folder in src/*/; do
    [ "$folder" = src/ui/ ] || folders+=("$folder")
done
files=()
while IFS= read -r file; do files+=("$file"); done < <(find src \( -name '*.h' -o -name '*.cpp' \) -type f | LC_ALL=C sort)

# The table, the subsystems' folders, every file of the program, then every
# include line as "file:line:text", the parts apart by "--".
{
    printf '%s\n' "$allowed"
    echo "--"
    printf '%s\n' "${folders[@]}"
    echo "--"
    printf '%s\n' "${files[@]}"
    echo "--"
    grep -n -H -E '^[[:space:]]*#[[:space:]]*include' "${files[@]}" || true
} | awk '
    # "core", "ui", "control", "gui" or "none" for a file under src/; its
    # subsystem in subsystemOf.
    function layer(path,    p, n) {
        n = split(path, p, "/")
        subsystemOf = p[2]
        if (n == 3) return p[2] == "ui" ? "ui" : "core"
        if (n == 4 && p[3] == "gui") return "gui"
        if (n == 4 && p[2] == "view" && p[3] == "control") return "control"
        return "none"
    }
    function folderOf(path) { sub(/\/[^\/]*$/, "/", path); return path }
    function fault(file, line, text, why) {
        sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", text)
        print file ":" line ": #include " text ": " why
        faults = 1
    }

    part == 0 && $0 == "--" { part = 1; next }
    part == 1 && $0 == "--" { part = 2; next }
    part == 2 && $0 == "--" { part = 3; next }
    part == 0 && NF > 0 { may[$1] = " " $0 " "; next }
    part == 1 {
        split($0, p, "/")
        if (!(p[2] in may)) { print $0 ": a folder of the core without a row in scripts/check_layers.sh"; faults = 1 }
        next
    }
    part == 2 {
        known[$0] = 1
        order[++fileCount] = $0
        if (layer($0) == "none") {
            print $0 ": a file of no layer: code lives in src/<subsystem>/, its gui/, src/ui/ or src/view/control/"
            faults = 1
        }
        next
    }
    part == 3 {
        split($0, at, ":")
        file = at[1]; line = at[2]
        text = substr($0, length(file) + length(line) + 3)
        from = layer(file); subsystem = subsystemOf
        why = ""
        if (match(text, /<[^>]*>/)) {
            header = substr(text, RSTART + 1, RLENGTH - 2)
            gl = header ~ /^GL\// || header ~ /^QOpenGL/ || header ~ /^QtOpenGL/
            qt = !gl && (header ~ /^Q/)
            if (from == "core" && (qt || gl)) why = "Qt and OpenGL are no part of the core"
            else if (from == "ui" && gl) why = "src/ui/ may include only the core and Qt: OpenGL is the view control'"'"'s"
            if (why != "") fault(file, line, text, why)
            next
        }
        if (!match(text, /"[^"]*"/)) next
        path = substr(text, RSTART + 1, RLENGTH - 2)
        target = "src/" path
        if (!(target in known)) {
            fault(file, line, text, "no file " target ": an include of the program names its file from src/")
            next
        }
        to = layer(target); toSubsystem = subsystemOf
        if (from == "core") {
            if (to != "core") why = "windows and controls are no part of the core"
            else if (toSubsystem != subsystem && index(may[subsystem], " " toSubsystem " ") == 0) {
                list = may[subsystem]; sub(/^ *[^ ]+ */, "", list); sub(/ +$/, "", list); gsub(/ +/, "/, ", list)
                why = subsystem "/ may include of the core only its own folder" (list == "" ? "" : " and " list "/")
            }
        } else if (from == "ui") {
            if (to != "core" && to != "ui") why = "src/ui/ may include only the core and Qt"
        } else if (from == "control") {
            if (to != "core" && to != "ui" && to != "control")
                why = "src/view/control/ may include only the core, the controls (src/ui/) and OpenGL"
        } else if (from == "gui" && subsystem == "view") {
            if (toSubsystem == "app" || (to == "gui" && toSubsystem != "view"))
                why = "view/gui/ includes nothing of app/ or of another window'"'"'s gui/ folder: it asks its host (ViewHost)"
        }
        if (why != "") fault(file, line, text, why)
        # The includes the rules above allow, for the circles and the
        # folders that include each other (a file may include its own
        # header).
        if (why == "" && target != file) {
            edges[file] = edges[file] " " target
            a = folderOf(file); b = folderOf(target)
            if (a != b && !((a, b) in folderEdge)) folderEdge[a, b] = file ":" line
        }
    }
    END {
        # Folders that include each other: only app/gui/ with another.
        for (pair in folderEdge) {
            split(pair, ab, SUBSEP)
            if (ab[1] < ab[2] && ((ab[2], ab[1]) in folderEdge) && ab[1] != "src/app/gui/" && ab[2] != "src/app/gui/") {
                print ab[1] " and " ab[2] " include each other (" folderEdge[ab[1], ab[2]] ", " \
                      folderEdge[ab[2], ab[1]] "): only app/gui/ and another folder may"
                faults = 1
            }
        }
        # Circles of includes: a walk in depth over every file, each include
        # back to a file still on the walk closing a circle.
        for (k = 1; k <= fileCount; ++k) {
            start = order[k]
            if (state[start]) continue
            depth = 1; stack[1] = start; next_[1] = 1; state[start] = 1
            while (depth > 0) {
                node = stack[depth]
                n = split(edges[node], targets, " ")
                if (next_[depth] > n) { state[node] = 2; --depth; continue }
                child = targets[next_[depth]]
                ++next_[depth]
                if (state[child] == 1) {
                    circle = child
                    for (d = depth; d >= 1 && stack[d] != child; --d) circle = stack[d] " -> " circle
                    print "a circle of includes: " child " -> " circle
                    faults = 1
                } else if (!state[child]) {
                    state[child] = 1; stack[++depth] = child; next_[depth] = 1
                }
            }
        }
        if (!faults) print "layer rule: every include of src/ keeps it"
        exit faults
    }'
