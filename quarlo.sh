#!/usr/bin/env bash
# Builds the program (installing only what building and running it needs)
# and starts it. Arguments are passed on, so "./quarlo.sh lcd" starts the LCD
# colours. The build goes to a log, shown only when it fails, so nothing of
# it is left on the terminal under the program or after it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$here/build
"$here/scripts/deps.sh"
log=$build/quarlo-build.log
mkdir -p "$build"
[ -t 2 ] && printf 'Building quarlo ...' >&2
# A folder ./test.sh set up keeps its settings; a new one leaves out the
# tests, whose packages ./quarlo.sh does not install.
if [ -f "$build/CMakeCache.txt" ]; then
  configure=(cmake -S "$here" -B "$build")
else
  configure=(cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF
             -DQUARLO_BENCH=OFF)
fi
if ! { "${configure[@]}" && cmake --build "$build" --target quarlo; } >"$log" 2>&1; then
  [ -t 2 ] && printf '\r\033[K' >&2
  cat "$log" >&2
  echo "quarlo.sh: the build failed (the log above is in $log)" >&2
  exit 1
fi
[ -t 2 ] && printf '\r\033[K' >&2
exec "$build/quarlo" "$@"
