#!/bin/sh
# The program must not carry the C++ stream, locale or file system
# libraries: linked in, their start-up work and pages weigh on every start.
# Usage: check_program_weight.sh PROGRAM
set -eu
found=$(nm -C "$1" | grep -E 'std::ios_base::Init|std::locale::locale\(|std::filesystem::' | head -5 || true)
if [ -n "$found" ]; then
  echo "$1 links the stream, locale or file system library:" >&2
  echo "$found" >&2
  echo "(read files with plain system calls; see doc/DEVELOPING.md's note on the runtime)" >&2
  exit 1
fi
