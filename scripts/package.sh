#!/usr/bin/env bash
# Builds a package of a Release build of the program, its feedback view plugin,
# orvanix-cli and the site table, and prints its path.
#
#   scripts/package.sh            the portable archive: installed as one folder and
#                                 packed by cpack into a .tar.gz. Unpacked anywhere,
#                                 the program runs from that folder and keeps its
#                                 files there; the Qt libraries come from the system.
#   scripts/package.sh deb        the Debian package orvanix_VERSION_ARCH.deb: the
#                                 program under /usr (its folder /usr/lib/orvanix,
#                                 links in /usr/bin), menu entry, icons, manual
#                                 pages, completion and AppStream file; Debian's
#                                 hardening flags; dependencies from dpkg-shlibdeps.
#
# BUILD_DIR defaults to build-package/ (build-deb/ for deb), JOBS to the number of
# processors.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
kind=${1:-tgz}

if [ "$kind" = deb ]; then
  build=${BUILD_DIR:-build-deb}
  # Files and folders in the package get the usual modes whoever builds it.
  umask 022
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANIX_PORTABLE=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DORVANIX_TESTS=OFF -DORVANIX_BENCH=OFF \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_SHARED_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
  cmake --build "$build" --parallel "${JOBS:-$(nproc)}" >&2
  out=$PWD/$build/package
  rm -rf "$out"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >&2
  package=$(find "$out" -maxdepth 1 -name '*.deb')
  [ -n "$package" ] || { echo "package: cpack made no .deb" >&2; exit 1; }
  echo "$package"
  exit 0
fi
[ "$kind" = tgz ] || { echo "usage: scripts/package.sh [deb]" >&2; exit 2; }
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
