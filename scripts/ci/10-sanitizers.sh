#!/usr/bin/env bash
# The whole test suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DYUBIN_SANITIZE=ON -DYUBIN_BUILD_TESTS=ON -DYUBIN_WERROR=ON
cmake --build build-sanitize -j
ctest --test-dir build-sanitize --no-tests=error --output-on-failure
