#!/usr/bin/env bash
# The DOS program: built with clang and lld as a .COM, run under headless DOSBox beside the
# POSIX build named YUBIN, case for case (tests/dos/dos_differential.py): the example, the
# fixtures of the end-to-end tests and generated mailboxes, options, NETWORK.DEF files and
# environments, each compared byte for byte and status for status. Then the DOS download is
# made twice and must come out the same.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-build-deps.sh clang lld llvm g++-multilib dosbox python3 g++ cmake make zip

work=$(mktemp -d "${TMPDIR:-/tmp}/yubin-dos-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The build fails when the program stops fitting its segment, and prints its size.
cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos.cmake -DYUBIN_WERROR=ON >/dev/null
cmake --build build-dos -j
cmake -S . -B build-dos-posix -DYUBIN_BUILD_TESTS=OFF -DYUBIN_WERROR=ON >/dev/null
cmake --build build-dos-posix --target yubin -j

python3 tests/dos/dos_differential.py build-dos/yubin.com build-dos-posix/yubin "$work/cases" \
  --generated 600
