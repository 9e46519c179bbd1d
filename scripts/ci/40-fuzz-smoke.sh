#!/usr/bin/env bash
# A short run of every libFuzzer target (30 s each, all at once); any finding fails CI.
set -euo pipefail
cd "$(dirname "$0")/../.."

# clang, then its fuzzer runtime, which Debian packages apart from the compiler and only
# recommends.
bash scripts/install-build-deps.sh clang
major=$(clang++ -dumpversion | cut -d. -f1)
bash scripts/install-build-deps.sh "libclang-rt-$major-dev"
bash fuzz/run.sh "${YUBIN_FUZZ_SECONDS:-30}"
