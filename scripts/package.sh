#!/usr/bin/env bash
# Builds the portable archive: a Release build of the program, its feedback view
# plugin, orvanix-cli and the site table, installed as one folder and packed by
# cpack into a .tar.gz. Unpacked anywhere, the program runs from that folder and
# keeps its files there; the Qt libraries come from the system. Prints the path
# of the archive.
#
#   scripts/package.sh            BUILD_DIR defaults to build-package/,
#                                 JOBS to the number of processors
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build-package}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANIX_PORTABLE=ON \
  -DORVANIX_TESTS=OFF -DORVANIX_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${JOBS:-$(nproc)}" >&2

out=$PWD/$build/package
rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >&2
archive=$(find "$out" -maxdepth 1 -name '*.tar.gz')
[ -n "$archive" ] || { echo "package: cpack made no archive" >&2; exit 1; }
echo "$archive"
