#!/usr/bin/env bash
# The release files are reproducible: the .deb and the Windows ZIP are built twice from
# the committed HEAD, in two clones in different folders, under different umasks, locales
# and time zones, some seconds apart, and must be byte-identical. diffoscope shows what
# differs when they are not.
set -euo pipefail
cd "$(dirname "$0")/../.."

bash scripts/install-build-deps.sh g++ cmake make dpkg-dev groff-base g++-mingw-w64-x86-64 groff \
  diffoscope-minimal

# No dot in the paths: the program takes its name from its path up to the first dot.
work=$(mktemp -d "${TMPDIR:-/tmp}/yubin-reproducible-XXXXXX")
trap 'rm -rf "$work"' EXIT

# build CLONE UMASK LOCALE TZ: the .deb and the ZIP of a fresh clone, copied to CLONE/out.
build() {
  local clone=$1
  git clone -q "$(pwd)" "$clone"
  (
    umask "$2"
    export LC_ALL=$3 TZ=$4
    cd "$clone"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DYUBIN_BUILD_TESTS=OFF >/dev/null
    cmake --build build -j "$(nproc)" >/dev/null
    (cd build && cpack -G DEB >/dev/null)
    cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DYUBIN_BUILD_TESTS=OFF >/dev/null
    cmake --build build-windows -j "$(nproc)" >/dev/null
    (cd build-windows && cpack -G ZIP >/dev/null)
    mkdir out
    cp build/*.deb build-windows/*.zip out/
  )
}

first="$work/one/yubin"
second="$work/second/build/here/yubin"
echo "-- first build: $first"
build "$first" 022 C UTC
sleep 3
echo "-- second build: $second"
build "$second" 077 C.UTF-8 Asia/Tokyo

failed=0
for file in "$first"/out/*; do
  name=$(basename "$file")
  if cmp -s "$file" "$second/out/$name"; then
    echo "identical: $name ($(sha256sum <"$file" | cut -d' ' -f1))"
  else
    echo "$name differs between the two builds:" >&2
    diffoscope "$file" "$second/out/$name" >&2 || true
    failed=1
  fi
done
[ "$(ls "$first/out")" = "$(ls "$second/out")" ] || { echo "the two builds made different files" >&2; exit 1; }
exit "$failed"
