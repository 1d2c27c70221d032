#!/usr/bin/env bash
# Builds everything (installing what the build and tests need) and runs every
# test: unit and window tests on the headless screen, and the end-to-end tests
# that drive the real program in tmux.
# Environment: BUILD_DIR (default build), CMAKE_ARGS (extra cmake flags).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/build}
"$here/scripts/deps.sh" test
# The tests and benchmarks on, whatever ./quarlo.sh left in the folder;
# CMAKE_ARGS come last and may turn them off again.
# shellcheck disable=SC2086
cmake -S "$here" -B "$build" -G Ninja -DBUILD_TESTING=ON -DQUARLO_BENCH=ON ${CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j"$(nproc)"
