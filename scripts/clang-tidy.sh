#!/usr/bin/env bash
# clang-tidy 14 with the checks of .clang-tidy over the program (src/), the fuzz targets
# (fuzz/) and the tests (tests/), from a compile database of its own (build-tidy/). Tests
# build expected byte strings with "+" and sizes such as 64 * 1024 for readability, so two
# checks are off for them alone: performance-inefficient-string-concatenation and
# bugprone-implicit-widening-of-multiplication-result. Exits 1 on any finding.
#   scripts/clang-tidy.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-build-deps.sh clang-tidy clang

cmake -S . -B build-tidy -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DYUBIN_BUILD_TESTS=ON \
  -DYUBIN_FUZZ=ON >/dev/null
status=0
run-clang-tidy -p build-tidy -quiet "$PWD/(src|fuzz)/.*\.cpp$" >build-tidy/program.log 2>&1 || status=1
run-clang-tidy -p build-tidy -quiet \
  -checks=-performance-inefficient-string-concatenation,-bugprone-implicit-widening-of-multiplication-result \
  "$PWD/tests/.*\.cpp$" >build-tidy/tests.log 2>&1 || status=1
for log in build-tidy/program.log build-tidy/tests.log; do
  grep -E '(warning|error): ' "$log" | sed 's/\x1b\[[0-9;]*m//g' | sort -u || true
done
files=$(grep -c '^clang-tidy-14\|^clang-tidy ' build-tidy/program.log build-tidy/tests.log | awk -F: '{s+=$2} END {print s}')
if [ $status -eq 0 ]; then echo "clang-tidy: clean ($files files)"; else echo "clang-tidy: findings above"; fi
exit $status
