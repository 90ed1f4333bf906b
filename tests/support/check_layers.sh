#!/usr/bin/env bash
# Every include points down the layers. The order is the list of folders in docs/architecture.md
# (between its "layers" marks): a folder of src/ may include itself and the folders above it.
# Prints each include that points up, and each folder of src/ that the list leaves out, and fails
# when there is one.
# Usage: check_layers.sh SOURCE_DIR
set -uo pipefail
root="$1"
doc="$root/docs/architecture.md"
mapfile -t order < <(sed -n '/<!-- layers: begin -->/,/<!-- layers: end -->/p' "$doc" \
  | grep -oE '^\| `[a-z]+`' | grep -oE '[a-z]+')
if [ ${#order[@]} -lt 3 ]; then
  echo "$doc: no list of layers between the marks"
  exit 2
fi
cd "$root/src" || exit 2
status=0
for d in */; do
  d="${d%/}"
  if ! printf '%s\n' "${order[@]}" | grep -qx "$d"; then
    echo "src/$d is not in the list of layers of docs/architecture.md"
    status=1
  fi
done
allowed=""
for d in "${order[@]}"; do
  allowed="${allowed:+$allowed|}$d"
  [ -d "$d" ] || continue
  hits="$(grep -rnE '^#include "' "$d" | grep -vE "#include \"($allowed)/")"
  if [ -n "$hits" ]; then
    echo "$d may include only $allowed:"
    echo "$hits"
    status=1
  fi
done
exit $status
