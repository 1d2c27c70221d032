#!/bin/sh
# The program must not carry the C++ stream, locale or file system
# libraries: linked in, their start-up work and pages weigh on every start.
# Nor may it load at start any library but the C library (and its loader):
# the maths library is loaded at its first use (shell/maths_on_demand.cpp),
# the terminal description library when a screen is wanted.
# Usage: check_program_weight.sh PROGRAM
set -eu
found=$(nm -C "$1" | grep -E 'std::ios_base::Init|std::locale::locale\(|std::filesystem::' | head -5 || true)
if [ -n "$found" ]; then
  echo "$1 links the stream, locale or file system library:" >&2
  echo "$found" >&2
  echo "(read files with plain system calls; see doc/DEVELOPING.md's note on the runtime)" >&2
  exit 1
fi
loaded=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -v -E '^(libc\.so\.[0-9]+|ld-linux.*\.so\.[0-9]+)$' || true)
if [ -n "$loaded" ]; then
  echo "$1 loads more than the C library at start:" $loaded >&2
  echo "(a new function of the maths library goes into shell/maths_on_demand.cpp)" >&2
  exit 1
fi
