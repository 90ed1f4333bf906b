#!/usr/bin/env bash
# Configures the project once more from a folder whose path holds /app/ and /gui/ and checks
# that every library gets the same sources as in the build that runs this check. A library's
# files are chosen by the folder they live in; the folders above the clone must not count.
# Usage: configure_elsewhere.sh SOURCE_DIR LISTING CXX_COMPILER
set -euo pipefail
source_dir="$1" listing="$2" cxx="$3"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/app/gui"
ln -s "$source_dir" "$tmp/app/gui/omra"
cmake -S "$tmp/app/gui/omra" -B "$tmp/app/gui/build" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" \
  -DOMRA_TESTS=OFF -DOMRA_BENCH=OFF -DOMRA_FUZZ=OFF > "$tmp/configure.log" 2>&1 \
  || { cat "$tmp/configure.log"; exit 1; }
for lib in core report gui app; do
  grep -q "^$lib " "$listing" || { echo "no sources for $lib in $listing"; exit 1; }
done
diff -u "$listing" "$tmp/app/gui/build/omra-sources.txt"
