#!/usr/bin/env bash
# Builds everything (installing what the build and tests need) and runs every
# test: unit and window tests on the headless screen, and the end-to-end tests
# that drive the real program in tmux. Fails, naming them, when the tests
# leave anything behind (scripts/leftovers.sh). What it prints stays within
# 80 columns, a failure's output whole (scripts/fit_80_columns.py).
# Environment: BUILD_DIR (default build), CMAKE_ARGS (extra cmake flags),
# CTEST_PARALLEL_LEVEL (tests at once, default one a processor).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/build}
fit() { python3 "$here/scripts/fit_80_columns.py"; }

# What the installing prints is shown whole only when it fails.
if ! installed=$("$here/scripts/deps.sh" test 2>&1); then
  printf '%s\n' "$installed" >&2
  exit 1
fi
if [ -n "$installed" ]; then printf '%s\n' "$installed" | fit; fi
# The tests and benchmarks on, whatever ./quarlo.sh left in the folder;
# CMAKE_ARGS come last and may turn them off again.
# shellcheck disable=SC2086
cmake -S "$here" -B "$build" -G Ninja -DBUILD_TESTING=ON -DQUARLO_BENCH=ON ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build" | fit

# The tests' temporary files go in a folder of their own, removed at the
# end; whatever is left in it, or anywhere else looked at, fails the run.
"$here/scripts/leftovers.sh" list "$here" >"$build/leftovers-before.txt"
tests_tmp=$(mktemp -d "${TMPDIR:-/tmp}/quarlo-tests.XXXXXX")
trap 'rm -rf "$tests_tmp"' EXIT
chmod 0755 "$tests_tmp"  # a test that runs the program as another user makes that user's place in it
status=0
(cd "$build" && TMPDIR=$tests_tmp ctest --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}") | fit || status=$?
left=$(find "$tests_tmp" -mindepth 1 -maxdepth 1)
if [ -n "$left" ]; then
  echo "The tests left these in their temporary folder (mend the test that made them):" >&2
  sed 's/^/  /' <<<"$left" >&2
  status=1
fi
rm -rf "$tests_tmp"
"$here/scripts/leftovers.sh" since "$here" "$build/leftovers-before.txt" || status=1
exit $status
