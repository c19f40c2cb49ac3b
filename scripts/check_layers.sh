#!/usr/bin/env bash
# Holds the core to its layer rule (ARCHITECTURE.md, "Layers"): a file of
# the core, src/<subsystem>/*.{h,cpp}, includes of the program only its own
# folder and the folders its row below allows, nothing of a gui/ folder, of
# ui/ or of view/control/, and no Qt or OpenGL header. Every folder under
# src/ but ui/ is a subsystem and has a row. Prints each include that breaks
# the rule with its file and line, and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The subsystem, then the folders it may include besides its own.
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
# Every include line of the core's files, as "file:line:text", after the
# table.
{
    printf '%s\n' "$allowed"
    echo "--"
    printf '%s\n' "${folders[@]}"
    echo "--"
    for folder in "${folders[@]}"; do
        compgen -G "$folder*.h" >/dev/null || compgen -G "$folder*.cpp" >/dev/null || continue
        grep -n -H -E '^[[:space:]]*#[[:space:]]*include' "$folder"*.h "$folder"*.cpp 2>/dev/null || true
    done
} | awk '
    part == 0 && $0 == "--" { part = 1; next }
    part == 1 && $0 == "--" { part = 2; next }
    part == 0 && NF > 0 { may[$1] = " " $0 " "; next }
    part == 1 {
        split($0, p, "/")
        if (!(p[2] in may)) { print $0 ": a folder of the core without a row in scripts/check_layers.sh"; faults = 1 }
        next
    }
    part == 2 {
        split($0, at, ":")
        file = at[1]; line = at[2]
        text = substr($0, length(file) + length(line) + 3)
        split(file, f, "/"); subsystem = f[2]
        if (!(subsystem in may)) next
        why = ""
        if (match(text, /<(Q[A-Za-z]*|Qt[A-Za-z]*\/[^>]*|GL\/[^>]*)>/)) {
            why = "Qt and OpenGL are no part of the core"
        } else if (match(text, /"[^"]*"/)) {
            path = substr(text, RSTART + 1, RLENGTH - 2)
            n = split(path, q, "/")
            if (path ~ /\/gui\// || q[1] == "ui" || path ~ /^view\/control\//) {
                why = "windows and controls are no part of the core"
            } else if (n > 1 && index(may[subsystem], " " q[1] " ") == 0) {
                list = may[subsystem]; gsub(/^ +| +$/, "", list); gsub(/ +/, "/, ", list)
                why = subsystem "/ may include only " list "/"
            }
        }
        if (why != "") {
            sub(/^[[:space:]]*#[[:space:]]*include[[:space:]]*/, "", text)
            print file ":" line ": #include " text ": " why
            faults = 1
        }
    }
    END {
        if (!faults) print "layer rule: every include of the core keeps it"
        exit faults
    }'
