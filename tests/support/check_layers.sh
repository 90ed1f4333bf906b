#!/usr/bin/env bash
# Every include points down the layers: platform <- store <- session <- the subsystems <- app.
# The libraries keep logic, printing and screens apart at link time; this keeps the layers that
# share a library apart. Prints each include that points up and fails when there is one.
# Usage: check_layers.sh SOURCE_DIR
set -uo pipefail
cd "$1/src" || exit 2
status=0
# check FOLDER ALLOWED-REGEX: the project includes of FOLDER may only name the allowed folders.
check() {
  local hits
  hits="$(grep -rnE '^#include "' "$1" | grep -vE "#include \"($2)/")"
  if [ -n "$hits" ]; then
    echo "$1 may include only $2:"
    echo "$hits"
    status=1
  fi
}
check platform 'platform'
check store 'platform|store'
check session 'platform|store|session'
for d in */; do
  d="${d%/}"
  [ "$d" = app ] && continue
  hits="$(grep -rnE '^#include "app/' "$d")"
  if [ -n "$hits" ]; then
    echo "only app/ includes app/:"
    echo "$hits"
    status=1
  fi
done
exit $status
