#!/usr/bin/env bash
# The forms of the block searches on processors other than this machine's. First, the form
# tests run under user-mode emulation of a Haswell, which must choose AVX2, and of a
# Nehalem, which must choose SSE2: each run must print the form it chose and pass that form's
# tests rather than skip them. The emulator has no AVX-512BW: that form's tests must pass on
# this machine itself where it has it. Then each wide form's tests, made to run where the
# form is flagged as not running (YUBIN_TEST_EVERY_FORM), must die of an illegal instruction
# under a model that lacks the form: a row that calls a narrower form's searches would pass
# there, so its own instructions would never have been tried.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-build-deps.sh qemu-user g++ cmake make libgtest-dev
cmake -S . -B build -DYUBIN_BUILD_TESTS=ON -DYUBIN_WERROR=ON >/dev/null
cmake --build build --target platform_tests -j
tests=build/tests/platform/platform_tests
filter='BlockSearch.*:Forms/BlockSearchForm.*:Forms/TextFileBlocksForm.*'

# check_passed RUN FORM OUTPUT STATUS: the run chose FORM and passed its tests.
check_passed() {
  local run=$1 form=$2 out=$3 status=$4 passed skipped
  passed=$(grep -cE "^\[       OK \] Forms/.*/${form//-/} \(" <<<"$out" || true)
  skipped=$(grep -cE "^\[  SKIPPED \] Forms/.*/${form//-/}( |$)" <<<"$out" || true)
  if [ "$status" -ne 0 ] || ! grep -qx "chosen form: $form" <<<"$out" || [ "$passed" -eq 0 ] ||
     [ "$skipped" -ne 0 ]; then
    printf '%s\n' "$out" >&2
    echo "$run (status $status): $form not chosen, or its tests did not all pass" >&2
    exit 1
  fi
  echo "chose $form; its $passed form tests passed"
}

for run in Haswell:AVX2 Nehalem:SSE2; do
  cpu=${run%%:*}
  form=${run#*:}
  echo "-- qemu-x86_64 -cpu $cpu, which must choose $form"
  status=0
  out=$(qemu-x86_64 -cpu "$cpu" "$tests" --gtest_filter="$filter" 2>&1) || status=$?
  check_passed "under -cpu $cpu" "$form" "$out" "$status"
done

if grep -qw avx512bw /proc/cpuinfo; then
  echo "-- this machine, which must choose AVX-512BW"
  status=0
  out=$("$tests" --gtest_filter="$filter" 2>&1) || status=$?
  check_passed "on this machine" AVX-512BW "$out" "$status"
else
  echo "-- this machine has no AVX-512BW: that form is tried only on a model that lacks it"
fi

for run in Nehalem:AVX2 Haswell:AVX-512BW; do
  cpu=${run%%:*}
  form=${run#*:}
  name=${form//-/}
  echo "-- qemu-x86_64 -cpu $cpu, which lacks $form: its tests must die of SIGILL"
  listed=$("$tests" --gtest_filter="Forms/*/$name" --gtest_list_tests |
    grep -cE "^  .*/$name( |$)" || true)
  if [ "$listed" -eq 0 ]; then
    echo "this build has no $form tests" >&2
    exit 1
  fi
  status=0
  out=$(YUBIN_TEST_EVERY_FORM=1 qemu-x86_64 -cpu "$cpu" "$tests" --gtest_filter="Forms/*/$name" \
    2>&1) || status=$?
  if [ "$status" -ne 132 ]; then  # 128 + SIGILL
    printf '%s\n' "$out" >&2
    echo "under -cpu $cpu the $listed $form tests ended with status $status, not of an illegal" \
      "instruction: the $form row never runs $form's own instructions" >&2
    exit 1
  fi
  echo "the $form tests died of SIGILL, as a form that uses its own instructions must"
done
