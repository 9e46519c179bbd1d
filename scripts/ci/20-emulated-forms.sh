#!/usr/bin/env bash
# The forms of the block searches on processors other than this machine's: the form tests
# run under user-mode emulation of a Haswell, which must choose AVX2, and of a Nehalem,
# which must choose SSE2. Each run must print the form it chose and pass that form's tests
# rather than skip them. The emulator has no AVX-512BW: that form runs where the machine
# itself has it, in the plain test run.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-build-deps.sh qemu-user g++ cmake make libgtest-dev
cmake -S . -B build -DYUBIN_BUILD_TESTS=ON -DYUBIN_WERROR=ON >/dev/null
cmake --build build --target platform_tests -j
tests=build/tests/platform/platform_tests
filter='BlockSearch.*:Forms/BlockSearchForm.*:Forms/TextFileBlocksForm.*'

for run in Haswell:AVX2 Nehalem:SSE2; do
  cpu=${run%%:*}
  form=${run#*:}
  echo "-- qemu-x86_64 -cpu $cpu, which must choose $form"
  status=0
  out=$(qemu-x86_64 -cpu "$cpu" "$tests" --gtest_filter="$filter" 2>&1) || status=$?
  passed=$(grep -cE "^\[       OK \] Forms/.*/$form \(" <<<"$out" || true)
  skipped=$(grep -cE "^\[  SKIPPED \] Forms/.*/$form( |$)" <<<"$out" || true)
  if [ "$status" -ne 0 ] || ! grep -qx "chosen form: $form" <<<"$out" || [ "$passed" -eq 0 ] ||
     [ "$skipped" -ne 0 ]; then
    printf '%s\n' "$out" >&2
    echo "under -cpu $cpu (status $status): $form not chosen, or its tests did not all pass" >&2
    exit 1
  fi
  echo "chose $form; its $passed form tests passed"
done
