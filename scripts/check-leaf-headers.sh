#!/usr/bin/env bash
# Keeps the engine's leaf headers leaves. A leaf header names no engine header
# (a header of engine/src/nyra/) in its #include lines: any unit can include it
# without pulling in the engine, and a change elsewhere never rebuilds what
# depends only on it. scripts/leaf-headers.txt lists them; this fails, naming
# the header and the include, when one of them gains an engine include, and
# when a listed header no longer exists. Needs no build; reads only headers.
#
# Usage: scripts/check-leaf-headers.sh [--list] [ROOT]
#   --list  print the headers of ROOT that are leaves now (one a line), to
#           start or refresh the list; checks nothing
#   ROOT    the checkout to look at (default: the one holding this script)
set -euo pipefail

LIST_ONLY=0
if [ "${1:-}" = --list ]; then
  LIST_ONLY=1
  shift
fi
ROOT=${1:-"$(dirname "$0")/.."}
SRC=$ROOT/engine/src/nyra
LEAVES=$ROOT/scripts/leaf-headers.txt

# Prints "<header> <line> <included name>" for every engine header that the
# given headers include; the included name is compared by its last path piece.
engine_includes() {
  local f
  for f in "$SRC"/*.h; do echo "${f##*/}"; done |
    awk 'NR == FNR { engine[$0] = 1; next }
      /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
        name = $0
        sub(/^[^<"]*[<"]/, "", name)
        sub(/[>"].*$/, "", name)
        base = name
        sub(/.*\//, "", base)
        if (base in engine) {
          file = FILENAME
          sub(/.*\//, "", file)
          print file, FNR, name
        }
      }' - "$@"
}

if [ "$LIST_ONLY" = 1 ]; then
  declare -A inner=()
  while read -r header _; do inner[$header]=1; done < <(engine_includes "$SRC"/*.h)
  for f in "$SRC"/*.h; do
    [ -n "${inner[${f##*/}]:-}" ] || echo "${f##*/}"
  done
  exit 0
fi

paths=()
failed=0
while read -r header; do
  case $header in '' | '#'*) continue ;; esac
  if [ -f "$SRC/$header" ]; then
    paths+=("$SRC/$header")
  else
    echo "ERROR: scripts/leaf-headers.txt: the listed leaf header engine/src/nyra/$header does not exist"
    failed=1
  fi
done <"$LEAVES"

if [ ${#paths[@]} -gt 0 ]; then
  while read -r header line name; do
    echo "ERROR: engine/src/nyra/$header:$line: the leaf header includes the engine header $name"
    failed=1
  done < <(engine_includes "${paths[@]}")
fi

if [ "$failed" = 1 ]; then
  echo "Leaf headers include only standard and third-party headers; move the engine include to the source file."
  exit 1
fi
echo "Leaf headers: ${#paths[@]} checked, none includes an engine header."
