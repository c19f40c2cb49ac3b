#!/usr/bin/env bash
# Sets up, builds and starts the editor. The folder it is run from is the
# editor's start folder, which holds options.dat, mirvak.hlp and default.bmp
# (see README.md); a start folder without a default.bmp gets a copy of the
# one the repository ships, so that OBJ and DXF imports work at once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target mirvak

# Copies the shipped default.bmp into the current folder unless the folder
# has one (or a link of that name) already: written beside it first and
# moved in place without replacing anything, so that a file of the user's
# is never overwritten and no half-written file is left under that name.
place_default_texture() {
  local shipped="$root/src/tools/default.bmp"
  if [ -e default.bmp ] || [ -L default.bmp ]; then return 0; fi
  local staged
  staged="$(mktemp ./.default.bmp.XXXXXX)" || return 1
  # mktemp makes the file readable by its owner alone: give it the
  # permissions a new file gets here.
  if cp "$shipped" "$staged" && chmod "$(printf '%o' $((0666 & ~0$(umask))))" "$staged" &&
    mv -n "$staged" default.bmp; then
    rm -f "$staged"
    [ -e default.bmp ]
    return
  fi
  rm -f "$staged"
  return 1
}
if ! place_default_texture 2>/dev/null; then
  echo "Note: default.bmp could not be put into $(pwd); \"import .OBJ\" and \"import .DXF\" need one there." >&2
fi

exec "$root/build/src/mirvak"
