#!/usr/bin/env bash
# Sets up, builds and starts the editor. Run it from the folder that should
# hold options.dat (the start folder); by default the repository root.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target mirvak
exec "$root/build/src/mirvak"
