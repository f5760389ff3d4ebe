#!/usr/bin/env bash
# Builds Orvanix and runs every test: a check that the sources are formatted, a
# Release build, the module loader's tests built as 32-bit code with real PE32
# images, then the same tests as the first built with AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), then with ThreadSanitizer (clang), then the
# fuzz targets for a few seconds each. Compiler warnings are errors here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QTWEBENGINE_DISABLE_SANDBOX=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$PWD/tests/tsan.supp}
jobs=$(nproc)

echo "== Formatting"
bash scripts/format_check.sh

echo "== Release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANIX_TESTS=ON -DORVANIX_BENCH=ON \
  -DORVANIX_WERROR=ON >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== 32-bit module loader build and tests (real PE32 DLLs from i686 MinGW)"
cmake -S . -B build-loader32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANIX_LOADER32=ON -DORVANIX_WERROR=ON >/dev/null
cmake --build build-loader32
ctest --test-dir build-loader32 --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANIX_SANITIZE=ON -DORVANIX_FUZZ=ON -DORVANIX_BENCH=OFF -DORVANIX_WERROR=ON >/dev/null
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The smoke tests ran in both builds above; under ThreadSanitizer the window is too
# slow for their timings, and they add no threads the GUI tests do not have.
echo "== ThreadSanitizer build and tests"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORVANIX_TSAN=ON -DORVANIX_BENCH=OFF -DORVANIX_WERROR=ON >/dev/null
cmake --build build-tsan --target orvanix_tests orvanix-cli
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -E '^smoke[.]'

echo "== Fuzz targets"
bash scripts/fuzz.sh build-asan "${FUZZ_SECONDS:-10}"
