#!/usr/bin/env bash
# Fails when a C++ source differs from the house style (.clang-format):
# names each file and shows how clang-format would write it.
#   scripts/check_style.sh          check
#   scripts/check_style.sh --fix    rewrite the files in the house style
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mapfile -t sources < <(find . \( -name 'build*' -o -name '.git' -o -name corpus \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
if [ "${1:-}" = --fix ]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${sources[@]}" >/dev/null 2>&1 && exit 0
status=0
for f in "${sources[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not in the house style: $f (scripts/check_style.sh --fix rewrites it)" >&2
    clang-format "$f" | diff -u "$f" - | head -n 20 >&2 || true
    status=1
  fi
done
exit $status
