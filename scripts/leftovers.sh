#!/usr/bin/env bash
# The places the tests must leave as they found them: the top of the root
# folder, the user's home three levels deep, the top of the temporary
# folder (/tmp, and $TMPDIR where it is another), and the checkout outside
# its build folders (git status, untracked and ignored files included).
#   leftovers.sh list CHECKOUT >BEFORE    what is there now, one path a line
#   leftovers.sh since CHECKOUT BEFORE    names what is there now and was not
#                                         before; status 1 when anything is
# QUARLO_LEFTOVERS_IGNORE: paths (find -path patterns, blank-separated) not
# looked at, for a machine where others work at the same time.
set -eu
set -f  # the patterns are find's, not the shell's

list() {
  local checkout=$1 prune=() glob place
  for glob in ${QUARLO_LEFTOVERS_IGNORE:-}; do prune+=(-path "$glob" -prune -o); done
  {
    find / -mindepth 1 -maxdepth 1 "${prune[@]}" -print
    if [ -n "${HOME:-}" ] && [ -d "$HOME" ]; then find "$HOME" -mindepth 1 -maxdepth 3 "${prune[@]}" -print; fi
    for place in /tmp ${TMPDIR:-}; do
      if [ -d "$place" ]; then find "$place" -mindepth 1 -maxdepth 1 "${prune[@]}" -print; fi
    done
    if git -C "$checkout" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
      git -C "$checkout" status --porcelain --ignored | cut -c4- | grep -v '^"\{0,1\}build[^/]*/' |
        sed "s|^|$checkout/|" || true
    fi
  } 2>/dev/null | LC_ALL=C sort -u
}

case "${1:-}" in
  list) list "$2" ;;
  since)
    # What another program makes and removes at the same moment (a
    # compiler's temporary file) is gone a second later; a leftover stays.
    new=$(list "$2" | LC_ALL=C comm -13 "$3" -)
    left=
    if [ -n "$new" ]; then
      sleep 1
      left=$(list "$2" | LC_ALL=C comm -12 - <(printf '%s\n' "$new"))
    fi
    if [ -n "$left" ]; then
      echo "The tests left these behind (remove them, and mend the test that made them):" >&2
      sed 's/^/  /' <<<"$left" >&2
      exit 1
    fi
    ;;
  *) echo "usage: scripts/leftovers.sh list CHECKOUT | since CHECKOUT BEFORE" >&2; exit 2 ;;
esac
