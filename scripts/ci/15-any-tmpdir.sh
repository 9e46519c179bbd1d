#!/usr/bin/env bash
# The whole suite in temporary folders that users have: once under a TMPDIR that holds a
# dot (as mktemp -d names folders), a blank and non-ASCII characters in a 200-byte path,
# then under each of the four alone, since a test that cannot run under one of them skips
# and names why; the sanitized suite of 10-sanitizers.sh, where it is built, under the
# first too. Each run must pass and leave its TMPDIR empty.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake -S . -B build -DYUBIN_BUILD_TESTS=ON -DYUBIN_WERROR=ON
cmake --build build -j

outer=$(mktemp -d "${TMPDIR:-/tmp}/yubin-tmpdir-XXXXXX")
trap 'rm -rf "$outer"' EXIT
padded() {
  local path=$1
  while [ "$(printf '%s' "$path" | wc -c)" -lt 200 ]; do path+=x; done
  printf '%s' "$path"
}
folders=("$(padded "$outer/tmp.AbCd/a b/日本-")" "$outer/tmp.EfGh" "$outer/a b" "$outer/日本"
         "$(padded "$outer/")")
runs=()
for folder in "${folders[@]}"; do runs+=("build|$folder"); done
if [ -f build-sanitize/CTestTestfile.cmake ]; then
  runs+=("build-sanitize|${folders[0]}")
else
  echo "build-sanitize is not built (scripts/ci/10-sanitizers.sh): the sanitized run is left out"
fi
for run in "${runs[@]}"; do
  build=${run%%|*} folder=${run#*|}
  mkdir -p "$folder"
  echo "== $build, TMPDIR=$folder ($(printf '%s' "$folder" | wc -c) bytes)"
  if ! TMPDIR=$folder ctest --test-dir "$build" -j4 --no-tests=error --output-on-failure \
       >"$outer/log" 2>&1; then
    cat "$outer/log" >&2
    exit 1
  fi
  grep -E 'tests passed|\(Skipped\)' "$outer/log"
  left=$(find "$folder" -mindepth 1 -maxdepth 1)
  [ -z "$left" ] || { echo "the tests left behind in $folder:" >&2; printf '%s\n' "$left" >&2; exit 1; }
done
