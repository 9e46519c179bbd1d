#!/usr/bin/env bash
# The Windows console build: cross-compiled with mingw-w64, its unit and end-to-end tests
# run under wine in a prefix of our own, which is removed again however the run ends.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-build-deps.sh g++-mingw-w64-x86-64 wine wine64 googletest cmake make

source scripts/windows/wine-env.sh
trap yubin_wine_stop EXIT
yubin_wine_start

cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DYUBIN_WERROR=ON
cmake --build build-windows -j
ctest --test-dir build-windows --output-on-failure -j "$(nproc)" --timeout 300
