#!/usr/bin/env bash
# check_symbols.sh <archive> <shared library>...
# Fails when the static archive uses any symbol that one of the shared libraries defines: an
# engine folder that reaches Qt Widgets or Qt GUI in any way (a header included by a path that the
# include probes do not see, a declaration of its own) leaves an undefined reference here.
set -euo pipefail
archive=$1; shift
used=$(mktemp); defined=$(mktemp)
trap 'rm -f "$used" "$defined"' EXIT
nm --undefined-only --format=just-symbols "$archive" 2>/dev/null | sort -u > "$used"
for library in "$@"; do nm -D --defined-only --format=just-symbols "$library"; done | sed 's/@.*//' | sort -u > "$defined"
found=$(comm -12 "$used" "$defined")
if [ -n "$found" ]; then
  echo "$(basename "$archive") uses symbols of $*:"
  echo "$found" | c++filt | head -20
  exit 1
fi
echo "$(basename "$archive"): $(wc -l < "$used") symbols used, none from $(basename -a "$@" | tr '\n' ' ')"
