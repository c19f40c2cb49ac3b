#!/usr/bin/env bash
# The layer rule's check (scripts/check_layers.sh) on copies of src/: the
# copy as it is keeps the rule, and each case below breaks one rule of
# ARCHITECTURE.md's "Layers" in the copy, which the check must refuse with
# exactly the one line naming the file, the line and the rule. A step of
# the test command, beside the check itself.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# The copy of src/ in $work/tree, made once; fresh puts back what the last
# case changed (the files it added to or made, the folders it made).
mkdir "$work/tree"
cp -r "$root/src" "$work/tree/src"
changed="$work/changed"
: >"$changed"
fresh() {
    local path
    while IFS= read -r path; do
        if [ -e "$root/$path" ]; then cp "$root/$path" "$work/tree/$path"; else rm -rf "${work:?}/tree/$path"; fi
    done <"$changed"
    : >"$changed"
}

# add FILE TEXT: TEXT as a new last line of FILE (made, with its folder,
# when missing) in the copy; prints that line's number.
add() {
    local file="$work/tree/$1" folder
    folder="$(dirname "$1")"
    [ -d "$work/tree/$folder" ] || echo "$folder" >>"$changed"
    echo "$1" >>"$changed"
    mkdir -p "$work/tree/$folder"
    printf '%s\n' "$2" >>"$file"
    wc -l <"$file" | tr -d ' '
}

# expect NAME EXPECTED: the check on the copy fails with EXPECTED as its
# whole output.
expect() {
    local name="$1" expected="$2" output rc=0
    output="$(bash "$root/scripts/check_layers.sh" "$work/tree" 2>&1)" || rc=$?
    if [ "$rc" = 0 ] || [ "$output" != "$expected" ]; then
        echo "FAILED: $name (exit code $rc)"
        echo "  expected: $expected"
        echo "  got:      ${output//$'\n'/$'\n'            }"
        failed=1
    else
        echo "ok: $name"
    fi
}

fresh
if output="$(bash "$root/scripts/check_layers.sh" "$work/tree" 2>&1)"; then
    echo "ok: src/ as it is keeps the rule"
else
    echo "FAILED: src/ as it is: $output"
    failed=1
fi

view='view/gui/ includes nothing of app/ or of another window'"'"'s gui/ folder: it asks its host (ViewHost)'
ui='src/ui/ may include only the core and Qt'
control='src/view/control/ may include only the core, the controls (src/ui/) and OpenGL'

fresh
n="$(add src/view/gui/cxxx.cpp '#include "app/gui/frmmirvak.h"')"
expect "the view controller including the main window" \
    "src/view/gui/cxxx.cpp:$n: #include \"app/gui/frmmirvak.h\": $view"

fresh
n="$(add src/view/gui/scene_lists.h '#include "app/options_file.h"')"
expect "the view window including the core of app/" "src/view/gui/scene_lists.h:$n: #include \"app/options_file.h\": $view"

fresh
n="$(add src/view/gui/frmrenderscreen.cpp '#include "geometry/gui/frmgeometry.h"')"
expect "the view window including a tool window" \
    "src/view/gui/frmrenderscreen.cpp:$n: #include \"geometry/gui/frmgeometry.h\": $view"

fresh
n="$(add src/ui/form.cpp '#include "view/control/view_control.h"')"
expect "a control including the view control" "src/ui/form.cpp:$n: #include \"view/control/view_control.h\": $ui"

fresh
n="$(add src/ui/dialogs.h '#include "app/gui/frmmirvak.h"')"
expect "a control including a window" "src/ui/dialogs.h:$n: #include \"app/gui/frmmirvak.h\": $ui"

fresh
n="$(add src/ui/list_box.cpp '#include <GL/gl.h>')"
expect "a control including OpenGL" \
    "src/ui/list_box.cpp:$n: #include <GL/gl.h>: src/ui/ may include only the core and Qt: OpenGL is the view control's"

fresh
n="$(add src/view/control/view_camera.h '#include "view/gui/cxxx.h"')"
expect "the view control including the view controller" \
    "src/view/control/view_camera.h:$n: #include \"view/gui/cxxx.h\": $control"

fresh
n="$(add src/model/state.h '#include <QString>')"
expect "the core including Qt" "src/model/state.h:$n: #include <QString>: Qt and OpenGL are no part of the core"

fresh
n="$(add src/tools/calculators.cpp '#include "app/gui/frmmirvak.h"')"
expect "the core including a window" \
    "src/tools/calculators.cpp:$n: #include \"app/gui/frmmirvak.h\": windows and controls are no part of the core"

fresh
n="$(add src/model/bounds.cpp '#include "geometry/transform.h"')"
expect "a subsystem including one its row does not allow" \
    "src/model/bounds.cpp:$n: #include \"geometry/transform.h\": model/ may include of the core only its own folder and util/"

fresh
add src/sound/sound.h '#pragma once' >/dev/null
expect "a folder of the core without a row" "src/sound/: a folder of the core without a row in scripts/check_layers.sh"

fresh
add src/geometry/extra/extra.h '#pragma once' >/dev/null
expect "a file of no layer" \
    "src/geometry/extra/extra.h: a file of no layer: code lives in src/<subsystem>/, its gui/, src/ui/ or src/view/control/"

fresh
n="$(add src/geometry/gui/mesh_panel.cpp '#include "frmgeometry.h"')"
expect "an include not named from src/" \
    "src/geometry/gui/mesh_panel.cpp:$n: #include \"frmgeometry.h\": no file src/frmgeometry.h: an include of the program names its file from src/"

fresh
add src/geometry/gui/circle_a.h '#include "geometry/gui/circle_b.h"' >/dev/null
add src/geometry/gui/circle_b.h '#include "geometry/gui/circle_a.h"' >/dev/null
expect "a circle of includes" \
    "a circle of includes: src/geometry/gui/circle_a.h -> src/geometry/gui/circle_b.h -> src/geometry/gui/circle_a.h"

fresh
n="$(add src/texture/gui/texture_marks.cpp '#include "geometry/gui/frmgeometry.h"')"
# The first include of texture/gui/ in geometry/gui/, in the check's order.
first="$(cd "$work/tree" && find src/geometry/gui -type f | LC_ALL=C sort |
    xargs grep -n -m1 -H -E '#include "texture/gui/' | head -1 | cut -d: -f1,2)"
expect "two tool windows' folders including each other" \
    "src/geometry/gui/ and src/texture/gui/ include each other ($first, src/texture/gui/texture_marks.cpp:$n): only app/gui/ and another folder may"

[ "$failed" = 0 ] && echo "the layer rule's check: every case caught"
exit "$failed"
