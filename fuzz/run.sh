#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, in build-fuzz/) and runs every target for SECONDS,
# all at once, one process each. New inputs go to build-fuzz/work/TARGET (the committed
# seeds under fuzz/corpus/ are only read), findings to build-fuzz/findings/TARGET.
# Prints executions, coverage and findings per target; exits 1 when anything was found.
#   fuzz/run.sh 30            a smoke run
#   fuzz/run.sh 1800          a long run
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run.sh SECONDS}
build=${YUBIN_FUZZ_BUILD:-build-fuzz}
# Absolute paths: the whole-run target works in a folder of its own.
mkdir -p "$build"
build=$(cd "$build" && pwd)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DYUBIN_FUZZ=ON -DYUBIN_BUILD_TESTS=OFF -DYUBIN_WERROR=ON >/dev/null
cmake --build "$build" -j >/dev/null

targets=()
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  [ -x "$build/fuzz/${name}_fuzz" ] && targets+=("$name")
done

pids=()
for name in "${targets[@]}"; do
  work="$build/work/$name" findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  "$build/fuzz/${name}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=8192 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$work" "$PWD/fuzz/corpus/$name" </dev/null >"$build/$name.log" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

status=0
printf '%-16s %12s %8s %8s %8s %s\n' target executions cov features corpus findings
for name in "${targets[@]}"; do
  log="$build/$name.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$last")
  found=$(find "$build/findings/$name" -type f | wc -l)
  printf '%-16s %12s %8s %8s %8s %s\n' "$name" "${execs:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$found"
  if [ "$found" -gt 0 ] || [ -z "$execs" ]; then
    status=1
    find "$build/findings/$name" -type f -printf '    %p\n'
    grep -m3 -E 'ERROR|property violated|runtime error' "$log" | sed 's/^/    /' || true
  fi
done
exit $status
