#!/usr/bin/env bash
# Builds the program (installing what the build needs) and starts it.
# Arguments are passed on, so "./quarlo.sh lcd" starts the LCD colours.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target quarlo
exec "$here/build/quarlo" "$@"
