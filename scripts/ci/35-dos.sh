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
cmake --build build-dos-posix --target yubin -j >/dev/null

python3 tests/dos/dos_differential.py build-dos/yubin.com build-dos-posix/yubin "$work/cases" \
  --generated 600

# The download, made again from a fresh clone in another folder, under another umask, locale
# and time zone, some seconds later, must be the same bytes.
version=$(sed -n 's/^project(yubin VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
zip="yubin-$version-dos.zip"
git clone -q "$(pwd)" "$work/again/yubin"
sleep 2
(
  umask 077
  export LC_ALL=C.UTF-8 TZ=Asia/Tokyo
  cd "$work/again/yubin"
  cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos.cmake >/dev/null
  cmake --build build-dos -j >/dev/null
)
if ! cmp "build-dos/$zip" "$work/again/yubin/build-dos/$zip"; then
  echo "$zip differs between two builds" >&2
  exit 1
fi
echo "identical: $zip ($(sha256sum <"build-dos/$zip" | cut -d' ' -f1))"

# Unpacked as a user would, the example run as its README tells, against the POSIX build.
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$OLDPWD/build-dos/$zip")
for f in README.TXT READMEJA.TXT LICENSE.TXT; do
  if grep -q $'[^\r]$\|^$' "$work/unpacked/YUBIN/$f"; then
    echo "a line without CR LF in the download's $f" >&2
    exit 1
  fi
done
iconv -f CP932 -t UTF-8 "$work/unpacked/YUBIN/READMEJA.TXT" >/dev/null
printf 'cd \\YUBIN\r\nSET ETC=EXAMPLES\\ETC\r\nSET USER=TARO\r\nYUBIN -b -d >C:\\EXAMPLE.OUT\r\n' \
  >"$work/unpacked/RUN.BAT"
printf '[cpu]\ncore=dynamic\ncycles=max\n[mixer]\nnosound=true\n' >"$work/dosbox.conf"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 dosbox -conf "$work/dosbox.conf" \
  -c "mount c $work/unpacked" -c "c:" -c "call RUN.BAT" -c "exit" >/dev/null 2>&1
mkdir "$work/posix"
cp build-dos-posix/yubin "$work/posix/YUBIN"
(cd "$work/unpacked/YUBIN" && ETC=EXAMPLES/ETC USER=TARO "$work/posix/YUBIN" -b -d) \
  >"$work/example.posix" || true
if ! cmp "$work/unpacked/EXAMPLE.OUT" "$work/example.posix"; then
  echo "the download's example run differs from the POSIX build's" >&2
  exit 1
fi
echo "the download's example: the same bytes as the POSIX build's"
